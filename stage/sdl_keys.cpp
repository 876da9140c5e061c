/*
 * Maps a key in three steps: shifted signs first, then runs of consecutive codes by offset, then
 * single keys through a switch. The shifted signs must come first, or Shift+8 would match the
 * digit range and return the key for 8. It keeps no state, and a key found in no step gives
 * Key::Unknown.
 */
#include "stage/sdl_keys.h"

namespace stage {

Key keyFromSdl(SDL_Keycode k, uint16_t mod) {
  // The shifted signs of a US keyboard's digit row.
  if (mod & KMOD_SHIFT) {
    if (k == SDLK_8) return Key::Multiply;
    if (k == SDLK_9) return Key::LeftParen;
    if (k == SDLK_0) return Key::RightParen;
    if (k == SDLK_EQUALS) return Key::Plus;  // "+" shares the key of "="
  }
  // Needs Num0 to Num9 to be consecutive in Key. Shifted digits not handled above land here too,
  // so Shift+5 is Num5.
  if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Key(int(Key::Num1) + (k - SDLK_KP_1));
  // SDL places keypad 0 after keypad 9, so the offset above cannot cover it.
  if (k == SDLK_KP_0) return Key::Num0;
  if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_ASTERISK:
    case SDLK_KP_MULTIPLY: return Key::Multiply;
    case SDLK_SLASH:
    case SDLK_KP_DIVIDE: return Key::Divide;
    case SDLK_LEFTPAREN:
    case SDLK_KP_LEFTPAREN: return Key::LeftParen;
    case SDLK_RIGHTPAREN:
    case SDLK_KP_RIGHTPAREN: return Key::RightParen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_PLUS:
    case SDLK_KP_PLUS: return Key::Plus;
    case SDLK_EQUALS:
    case SDLK_KP_EQUALS: return Key::Equals;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    default: return Key::Unknown;
  }
}

}  // namespace stage
