#pragma once
// The window's keys as the app's keys: SDL key codes with their modifiers. The signs typed with
// Shift on a US keyboard ("*", "(", ")", "+") are the keys of those signs; "=" is its own key.
#include <SDL_keycode.h>

#include <cstdint>

#include "stage/input.h"

namespace stage {

Key keyFromSdl(SDL_Keycode key, uint16_t mod);

}  // namespace stage
