// pe_resources EXE...: reads back what Windows reads of each program's
// resources, through Windows' own calls: the version resource as
// Explorer's Properties show it (GetFileVersionInfoW, VerQueryValueW) and
// the application manifest that the loader reads at the program's start
// (resource 1 of type RT_MANIFEST, through LoadLibraryExW as data). For
// each EXE it writes, in UTF-8 with LF line ends,
//
//   version FILE-VERSION PRODUCT-VERSION   (the fixed part, a.b.c.d)
//   NAME=VALUE                              (each string of the English table)
//   manifest                                (then the manifest's own lines)
//
// and exit status 1 when an EXE has either missing. A helper of
// resources_test.sh.

#include <windows.h>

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

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::wstring path = Wide(argv[i]);
    if (!PrintVersion(path)) {
      std::printf("no version resource\n");
      status = 1;
    }
    if (!PrintManifest(path)) {
      std::printf("no manifest\n");
      status = 1;
    }
  }
  return status;
}
