#pragma once
// The keyboard's keys and the virtual-key codes the game's key handlers see,
// shared by every backend. A key is named by where it sits (a US keyboard's
// key at that place), both as SDL's scancode number (the USB keyboard usage
// for most keys) and as the browser's KeyboardEvent.code; no library header
// is needed to use the table.
#include <cstdint>
#include <span>
#include <string_view>

#include "VirtualKeys.h"

struct TPhysicalKey {
  std::uint16_t SdlScancode;    // SDL_Scancode value
  std::string_view DomCode;     // KeyboardEvent.code; "" when the browser has no name of its own
  std::uint16_t VirtualKey;     // code with the US layout (and Num Lock on)
  std::uint16_t NumLockOffKey;  // keypad keys with Num Lock off; 0 = VirtualKey
};

// Every key the table knows, in scancode order.
std::span<const TPhysicalKey> PhysicalKeys();
// The row of a key, nullptr for a key not in the table.
const TPhysicalKey* PhysicalKeyOfScancode(std::uint16_t scancode);
const TPhysicalKey* PhysicalKeyOfDomCode(std::string_view code);

// The code of one key press. layoutCharacter is the character the active
// layout puts on the key (unshifted, or 0 when there is none or it is not
// ASCII): a letter gives its letter's code wherever the layout puts it, and a
// letter key that carries punctuation on this layout gives the punctuation's
// code. Everything else goes by where the key sits; keypad keys with Num Lock
// off give the editing and arrow keys they double as. A key missing from the
// table gets VK_NONE, so no key press is ever lost.
std::uint16_t VirtualKeyOfPress(const TPhysicalKey* key, char32_t layoutCharacter, bool numLock);
