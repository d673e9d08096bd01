// pe_resources [--icon-to FILE] EXE...: reads back what Windows reads of
// each program's resources, through Windows' own calls: the version
// resource as Explorer's Properties show it (GetFileVersionInfoW,
// VerQueryValueW), the icon that Explorer shows (icon group 1, each of its
// images made into an icon by CreateIconFromResourceEx) and the
// application manifest that the loader reads at the program's start
// (resource 1 of type RT_MANIFEST, through LoadLibraryExW as data). For
// each EXE it writes, in UTF-8 with LF line ends,
//
//   version FILE-VERSION PRODUCT-VERSION   (the fixed part, a.b.c.d)
//   NAME=VALUE                              (each string of the English table)
//   icon WIDTHxHEIGHT BITS-bit              (each image of the icon; or "no icon")
//   manifest                                (then the manifest's own lines)
//
// and exit status 1 when an EXE has no version resource or no manifest,
// or an icon image that Windows does not take. With --icon-to, the icon
// of the last EXE is written to FILE as the .ico file it was made from
// (its group's entries with the images' places in place of their ids). A
// helper of resources_test.sh.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const char* text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring out(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
  return out;
}

std::string Utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

// The version resource of path, as the shell reads it.
bool PrintVersion(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return false;
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return false;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
      length < sizeof *fixed) {
    return false;
  }
  const auto part = [](DWORD word, int high) {
    return static_cast<unsigned>(high ? HIWORD(word) : LOWORD(word));
  };
  std::printf("version %u.%u.%u.%u %u.%u.%u.%u\n", part(fixed->dwFileVersionMS, 1),
              part(fixed->dwFileVersionMS, 0), part(fixed->dwFileVersionLS, 1),
              part(fixed->dwFileVersionLS, 0), part(fixed->dwProductVersionMS, 1),
              part(fixed->dwProductVersionMS, 0), part(fixed->dwProductVersionLS, 1),
              part(fixed->dwProductVersionLS, 0));
  for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"FileDescription",
                              L"FileVersion", L"LegalCopyright", L"CompanyName",
                              L"OriginalFilename", L"InternalName"}) {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t* value = nullptr;
    if (VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) &&
        length > 0) {
      std::printf("%s=%s\n", Utf8(name).c_str(), Utf8(value).c_str());
    }
  }
  return true;
}

// The manifest of path: resource 1 of type RT_MANIFEST.
bool PrintManifest(const std::wstring& path) {
  const HMODULE module =
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return false;
  bool found = false;
  const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  const HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes != nullptr) {
    std::printf("manifest\n");
    std::fwrite(bytes, 1, SizeofResource(module, resource), stdout);
    found = true;
  }
  FreeLibrary(module);
  return found;
}

// The bytes of resource id of type in module, or empty.
std::string ResourceBytes(HMODULE module, const wchar_t* id, const wchar_t* type) {
  const HRSRC resource = FindResourceW(module, id, type);
  const HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
  const char* bytes = loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (bytes == nullptr) return "";
  return std::string(bytes, SizeofResource(module, resource));
}

uint32_t Little(const std::string& bytes, size_t at, int length) {
  uint32_t value = 0;
  for (int i = length - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

void PutLittle(std::string& out, uint32_t value, int length) {
  for (int i = 0; i < length; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The icon of path (group 1 of RT_GROUP_ICON, its images of RT_ICON): one
// line an image, each made into an icon as Explorer does; and, when ico is
// given, the .ico file of the icon into *ico. False when an image is
// missing or Windows does not take it.
bool PrintIcon(const std::wstring& path, std::string* ico) {
  const HMODULE module =
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return false;
  bool ok = true;
  // GRPICONDIR: reserved, type 1, count; then 14 bytes an image, the last
  // two its RT_ICON id.
  const std::string group = ResourceBytes(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));
  if (group.size() < 6) {
    std::printf("no icon\n");
  } else {
    const uint32_t count = Little(group, 4, 2);
    std::string directory = group.substr(0, 6), images;
    uint32_t offset = 6 + 16 * count;
    for (uint32_t i = 0; i < count && ok; ++i) {
      const size_t entry = 6 + 14 * i;
      if (group.size() < entry + 14) {
        ok = false;
        break;
      }
      const int width = group[entry] == 0 ? 256 : static_cast<uint8_t>(group[entry]);
      const int height = group[entry + 1] == 0 ? 256 : static_cast<uint8_t>(group[entry + 1]);
      const uint32_t bits = Little(group, entry + 6, 2);
      const uint32_t id = Little(group, entry + 12, 2);
      std::string image = ResourceBytes(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));
      const HICON icon =
          image.empty() ? nullptr
                        : CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()),
                                                   static_cast<DWORD>(image.size()), TRUE,
                                                   0x00030000, width, height, 0);
      if (icon == nullptr) {
        std::printf("icon %dx%d %u-bit: Windows does not take it\n", width, height, bits);
        ok = false;
        break;
      }
      DestroyIcon(icon);
      std::printf("icon %dx%d %u-bit\n", width, height, bits);
      directory += group.substr(entry, 12);
      PutLittle(directory, offset, 4);
      offset += static_cast<uint32_t>(image.size());
      images += image;
    }
    if (ok && ico != nullptr) *ico = directory + images;
  }
  FreeLibrary(module);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  int first = 1;
  const char* iconTo = nullptr;
  if (argc > 2 && std::string(argv[1]) == "--icon-to") {
    iconTo = argv[2];
    first = 3;
  }
  std::string ico;
  for (int i = first; i < argc; ++i) {
    const std::wstring path = Wide(argv[i]);
    if (!PrintVersion(path)) {
      std::printf("no version resource\n");
      status = 1;
    }
    if (!PrintIcon(path, iconTo != nullptr ? &ico : nullptr)) status = 1;
    if (!PrintManifest(path)) {
      std::printf("no manifest\n");
      status = 1;
    }
  }
  if (iconTo != nullptr) {
    std::FILE* file = std::fopen(iconTo, "wb");
    if (file == nullptr || std::fwrite(ico.data(), 1, ico.size(), file) != ico.size() ||
        std::fclose(file) != 0) {
      status = 1;
    }
  }
  return status;
}
