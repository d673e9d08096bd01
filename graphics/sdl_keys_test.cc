/*
 * Checks how key presses and text input become the characters a program reads. A key press yields
 * only what text input does not deliver, such as control codes and pairs led by a zero character;
 * printable keys yield nothing there, or SdlScreen::Handle, which feeds both kinds of event into
 * one queue, would enter them twice.
 */
#include "graphics/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace graphics {
namespace {

TEST(SdlKeys, KeyPressesWithoutTextYieldTheirCharacters) {
  const struct {
    SDL_Keycode keycode;
    uint16_t mods;
    // The pairs are built with an explicit length, since a plain literal starting with \0 would
    // convert to an empty string.
    std::string chars;
  } cases[] = {
      {SDLK_q, KMOD_NONE, ""},  // typed characters come as text input
      {SDLK_q, KMOD_LSHIFT, ""},
      {SDLK_LSHIFT, KMOD_LSHIFT, ""},
      {SDLK_RETURN, KMOD_NONE, "\r"},
      {SDLK_KP_ENTER, KMOD_NONE, "\r"},
      {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      {SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {SDLK_TAB, KMOD_NONE, "\t"},
      {SDLK_TAB, KMOD_RSHIFT, std::string("\0\x0f", 2)},
      {SDLK_a, KMOD_LCTRL, "\x01"},
      {SDLK_z, KMOD_RCTRL, "\x1a"},
      {SDLK_UP, KMOD_NONE, std::string("\0H", 2)},
      {SDLK_DOWN, KMOD_NONE, std::string("\0P", 2)},
      {SDLK_LEFT, KMOD_NONE, std::string("\0K", 2)},
      {SDLK_RIGHT, KMOD_NONE, std::string("\0M", 2)},
      {SDLK_F1, KMOD_NONE, std::string("\0;", 2)},
      {SDLK_F10, KMOD_NONE, std::string("\0D", 2)},
      {SDLK_F12, KMOD_NONE, std::string("\0\x86", 2)},
      {SDLK_DELETE, KMOD_NONE, std::string("\0S", 2)},
  };
  for (const auto& c : cases) {
    // The marker proves that characters are appended: Up must give "<", zero, "H", and overwriting
    // would lose the "<".
    std::string out = "<";
    EXPECT_EQ(TranslateKeyDown(c.keycode, c.mods, &out), KeyMeaning::Characters);
    EXPECT_EQ(out, "<" + c.chars) << SDL_GetKeyName(c.keycode) << " mods " << c.mods;
  }
}

TEST(SdlKeys, CtrlCAndCtrlBreakInterrupt) {
  std::string out;
  EXPECT_EQ(TranslateKeyDown(SDLK_c, KMOD_LCTRL, &out), KeyMeaning::Interrupt);
  EXPECT_EQ(TranslateKeyDown(SDLK_PAUSE, KMOD_RCTRL, &out), KeyMeaning::Interrupt);
  EXPECT_EQ(TranslateKeyDown(SDLK_c, KMOD_NONE, &out), KeyMeaning::Characters);
  // All three calls share out, so this also shows that an interrupt adds no characters.
  EXPECT_EQ(out, "");
}

TEST(SdlKeys, TextInputGivesOneCharacterPerCodePointBelow256) {
  const struct {
    const char* utf8;
    // One character per code point, not per byte: C3 B5 carries the bits 3 and 0x35, giving 0xF5.
    std::string chars;
  } cases[] = {
      {"q", "q"},
      {"Q", "Q"},
      {"ab", "ab"},
      {"\xc3\xb5", "\xf5"},             // o with tilde, Latin-1 245
      {"\xe2\x82\xac" "x", "x"},        // the euro sign has no character
      {"\xf0\x9f\x90\x9c", ""},         // nor has an ant
      {"\xc3", ""},                     // a cut sequence
  };
  for (const auto& c : cases) {
    std::string out;
    TranslateTextInput(c.utf8, &out);
    EXPECT_EQ(out, c.chars) << c.utf8;
  }
}

}  // namespace
}  // namespace graphics
