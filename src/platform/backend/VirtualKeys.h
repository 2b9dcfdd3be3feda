#pragma once
// Virtual-key codes, as the game's key handlers see them.
#include <cstdint>

constexpr std::uint16_t VK_BACK = 8;
constexpr std::uint16_t VK_TAB = 9;
constexpr std::uint16_t VK_RETURN = 13;
constexpr std::uint16_t VK_SHIFT = 16;
constexpr std::uint16_t VK_CONTROL = 17;
constexpr std::uint16_t VK_MENU = 18;  // Alt
constexpr std::uint16_t VK_ESCAPE = 27;
constexpr std::uint16_t VK_SPACE = 32;
constexpr std::uint16_t VK_END = 35;
constexpr std::uint16_t VK_HOME = 36;
constexpr std::uint16_t VK_LEFT = 37;
constexpr std::uint16_t VK_UP = 38;
constexpr std::uint16_t VK_RIGHT = 39;
constexpr std::uint16_t VK_DOWN = 40;
constexpr std::uint16_t VK_DELETE = 46;
// Digits '0'..'9' are 48..57 and letters 'A'..'Z' are 65..90 (their characters).
constexpr std::uint16_t VK_NUMPAD0 = 96;  // ..105 for keypad 9
constexpr std::uint16_t VK_F1 = 112;      // ..123 for F12
constexpr std::uint16_t VK_F4 = 115;

// Modifier keys held while a key or a click happened.
struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  friend constexpr bool operator==(const TShiftState&, const TShiftState&) = default;
};
