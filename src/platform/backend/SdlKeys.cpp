#include "SdlKeys.h"

#include "KeyTable.h"

std::uint16_t VirtualKeyOf(const SDL_Keysym& key) {
  // SDL's key code is the layout's character for the key when that is a
  // printable one; keys without a character have the scancode bit set.
  const char32_t character = (key.sym & SDLK_SCANCODE_MASK) == 0 && key.sym < 0x80 ? static_cast<char32_t>(key.sym) : 0;
  const bool numLock = (key.mod & KMOD_NUM) != 0;
  return VirtualKeyOfPress(PhysicalKeyOfScancode(static_cast<std::uint16_t>(key.scancode)), character, numLock);
}

TShiftState ShiftStateOf(std::uint16_t mod) {
  TShiftState shift;
  shift.Shift = (mod & KMOD_SHIFT) != 0;
  shift.Ctrl = (mod & KMOD_CTRL) != 0;
  shift.Alt = (mod & KMOD_ALT) != 0;
  return shift;
}

char ControlCharacterOf(std::uint16_t virtualKey) {
  switch (virtualKey) {
    case VK_RETURN: return 13;
    case VK_BACK: return 8;
    case VK_ESCAPE: return 27;
    case VK_TAB: return 9;
    default: return 0;
  }
}
