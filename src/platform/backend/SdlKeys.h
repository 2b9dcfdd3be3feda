#pragma once
// Translation of SDL's key codes to virtual-key codes.
#include <SDL.h>

#include <cstdint>

#include "VirtualKeys.h"

// The virtual-key code of an SDL key, 0 for a key the program has no code for.
std::uint16_t VirtualKeyOf(SDL_Keycode key);
TShiftState ShiftStateOf(std::uint16_t sdlModifiers);
// The key-press character a key makes besides its typed text, as the old
// platform does for Enter (13), Backspace (8), Esc (27) and Tab (9); 0 for none.
char ControlCharacterOf(std::uint16_t virtualKey);
