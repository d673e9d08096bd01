#include "graphics/sdl_keys.h"

namespace graphics {
namespace {

// Keys that type no character, and the code that follows the 0
// (extended_keys.def).
struct ExtendedKey {
  SDL_Keycode keycode;
  uint8_t code;
};
#define EXTENDED_KEY(sdl, page, code) {SDLK_##sdl, code},
constexpr ExtendedKey ExtendedKeys[] = {
#include "graphics/extended_keys.def"
};
#undef EXTENDED_KEY

}  // namespace

KeyMeaning TranslateKeyDown(SDL_Keycode keycode, uint16_t mods, std::string* out) {
  const bool ctrl = (mods & KMOD_CTRL) != 0;
  // Has to come before the letter range below, which would turn Ctrl-C into character 3.
  if (ctrl && (keycode == SDLK_c || keycode == SDLK_PAUSE)) return KeyMeaning::Interrupt;
  if (ctrl && keycode >= SDLK_a && keycode <= SDLK_z) {
    out->push_back(static_cast<char>(keycode - SDLK_a + 1));
    return KeyMeaning::Characters;
  }
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out->push_back('\r');
      return KeyMeaning::Characters;
    case SDLK_ESCAPE:
      out->push_back(27);
      return KeyMeaning::Characters;
    case SDLK_BACKSPACE:
      out->push_back(8);
      return KeyMeaning::Characters;
    case SDLK_TAB:
      // Shift-Tab becomes the pair 0, 15, in the same form as the extended keys.
      if (mods & KMOD_SHIFT) {
        out->push_back(0);
        out->push_back(15);
      } else {
        out->push_back('\t');
      }
      return KeyMeaning::Characters;
    default:
      break;
  }
  // A key not found here appends nothing, yet the result is still Characters, so callers must
  // allow for an empty addition.
  for (const ExtendedKey& key : ExtendedKeys) {
    if (key.keycode == keycode) {
      out->push_back(0);
      out->push_back(static_cast<char>(key.code));
      break;
    }
  }
  return KeyMeaning::Characters;
}

void TranslateTextInput(const char* utf8, std::string* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    uint32_t code;
    int extra;
    if (*p < 0x80) {
      code = *p;
      extra = 0;
    } else if ((*p & 0xE0) == 0xC0) {
      code = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      code = *p & 0x0F;
      extra = 2;
    } else {
      code = *p & 0x07;
      extra = 3;
    }
    ++p;
    // For the bytes C3 A9, 3 shifted by 6 plus 41 gives 233, which is kept. The closing zero is no
    // continuation byte, so a cut-off sequence stops here with extra above 0 and is dropped.
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) code = (code << 6) | (*p & 0x3F);
    if (extra == 0 && code < 256) out->push_back(static_cast<char>(code));
  }
}

}  // namespace graphics
