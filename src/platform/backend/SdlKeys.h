#pragma once
// Translation of SDL's key events to virtual-key codes.
#include <SDL.h>

#include <cstdint>

#include "VirtualKeys.h"

// The virtual-key code of an SDL key press: the key's place on the keyboard,
// its letter on the active layout and the Num Lock state decide it (see
// VirtualKeyOfPress). Every key gets a code; one the table lacks gets VK_NONE.
std::uint16_t VirtualKeyOf(const SDL_Keysym& key);
TShiftState ShiftStateOf(std::uint16_t sdlModifiers);
// The key-press character a key makes besides its typed text, as the old
// platform does for Enter (13), Backspace (8), Esc (27) and Tab (9); 0 for none.
char ControlCharacterOf(std::uint16_t virtualKey);
