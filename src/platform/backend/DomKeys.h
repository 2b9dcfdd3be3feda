#pragma once
// Browser keyboard events in the program's terms: the physical key's code name
// ("KeyA", "ArrowLeft", "Numpad5", ...) and its text to the same virtual-key
// codes as the SDL backend gives (KeyTable.h), and the key's text to the
// character it types.
#include <cstdint>
#include <string_view>

// The virtual-key code of a key press from its code name and its text
// (KeyboardEvent.code and .key); VK_NONE for a key the table lacks.
std::uint16_t VirtualKeyOfDomKey(std::string_view code, std::string_view key);

// The Windows-1252 character a key types: its text when that is a single
// character (UTF-8) Windows-1252 has, or the control character of Enter,
// Backspace, Escape and Tab; 0 when it types none (with Ctrl or Alt, other
// named keys, characters outside Windows-1252).
char TypedCharOfDomKey(std::string_view key, bool ctrl, bool alt);

// The virtual key of a character typed through the screen's own keyboard
// (a touch screen's), which names no key: the key a keyboard types it with
// for letters, digits and Space (a letter's code whatever its case), VK_NONE
// for the others.
std::uint16_t VirtualKeyOfTypedChar(char typed);

// Keys whose browser default (scrolling, going back, moving the focus) the page
// keeps from happening: the arrows, Backspace, Space and Tab.
bool IsKeyKeptFromBrowser(std::uint16_t virtualKey);
