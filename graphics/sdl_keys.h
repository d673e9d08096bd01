// How the window turns key presses into the characters of the keyboard.
// Typed characters come from the window's text input, one character per
// code point below 256; a key press itself yields characters only for the
// keys that type no text: Enter, Escape, Backspace and Tab as their control
// characters, Ctrl with a letter as its control character (Ctrl-A is 1),
// and the arrows, the function keys and the editing keys as 0 followed by
// their key code. Ctrl-C and Ctrl-Break are the keyboard interrupt.

#ifndef GRAPHICS_SDL_KEYS_H_
#define GRAPHICS_SDL_KEYS_H_

#include <SDL.h>

#include <cstdint>
#include <string>

namespace graphics {

// What a key press means.
enum class KeyMeaning { Characters, Interrupt };

// Appends to *out the characters of a key press with keycode and the
// modifier state mods; appends nothing for keys whose character comes as
// text input, and for the modifier keys themselves.
KeyMeaning TranslateKeyDown(SDL_Keycode keycode, uint16_t mods, std::string* out);

// Appends to *out the characters of a text input (UTF-8): each code point
// below 256 as that character; others are dropped.
void TranslateTextInput(const char* utf8, std::string* out);

}  // namespace graphics

#endif  // GRAPHICS_SDL_KEYS_H_
