#pragma once
// Virtual-key codes, as the game's key handlers see them.
#include <cstdint>

constexpr std::uint16_t VK_BACK = 8;
constexpr std::uint16_t VK_TAB = 9;
constexpr std::uint16_t VK_CLEAR = 12;  // keypad 5 with Num Lock off
constexpr std::uint16_t VK_RETURN = 13;
constexpr std::uint16_t VK_SHIFT = 16;
constexpr std::uint16_t VK_CONTROL = 17;
constexpr std::uint16_t VK_MENU = 18;  // Alt
constexpr std::uint16_t VK_PAUSE = 19;
constexpr std::uint16_t VK_CAPITAL = 20;  // Caps Lock
constexpr std::uint16_t VK_ESCAPE = 27;
constexpr std::uint16_t VK_SPACE = 32;
constexpr std::uint16_t VK_PRIOR = 33;  // Page Up
constexpr std::uint16_t VK_NEXT = 34;   // Page Down
constexpr std::uint16_t VK_END = 35;
constexpr std::uint16_t VK_HOME = 36;
constexpr std::uint16_t VK_LEFT = 37;
constexpr std::uint16_t VK_UP = 38;
constexpr std::uint16_t VK_RIGHT = 39;
constexpr std::uint16_t VK_DOWN = 40;
constexpr std::uint16_t VK_SNAPSHOT = 44;  // Print Screen
constexpr std::uint16_t VK_INSERT = 45;
constexpr std::uint16_t VK_DELETE = 46;
// Digits '0'..'9' are 48..57 and letters 'A'..'Z' are 65..90 (their characters).
constexpr std::uint16_t VK_LWIN = 91;
constexpr std::uint16_t VK_RWIN = 92;
constexpr std::uint16_t VK_APPS = 93;     // the context-menu key
constexpr std::uint16_t VK_NUMPAD0 = 96;  // ..105 for keypad 9
constexpr std::uint16_t VK_MULTIPLY = 106;
constexpr std::uint16_t VK_ADD = 107;
constexpr std::uint16_t VK_SEPARATOR = 108;
constexpr std::uint16_t VK_SUBTRACT = 109;
constexpr std::uint16_t VK_DECIMAL = 110;
constexpr std::uint16_t VK_DIVIDE = 111;
constexpr std::uint16_t VK_F1 = 112;  // ..135 for F24
constexpr std::uint16_t VK_F2 = 113;
constexpr std::uint16_t VK_F4 = 115;
constexpr std::uint16_t VK_NUMLOCK = 144;
constexpr std::uint16_t VK_SCROLL = 145;
// Punctuation of the US layout: ; = , - . / ` are 186..192, [ \ ] ' are 219..222.
constexpr std::uint16_t VK_OEM_1 = 186;
constexpr std::uint16_t VK_OEM_3 = 192;
constexpr std::uint16_t VK_OEM_4 = 219;
constexpr std::uint16_t VK_OEM_7 = 222;
constexpr std::uint16_t VK_OEM_102 = 226;  // the extra key beside the left Shift
// A key the keyboard layout has no code for.
constexpr std::uint16_t VK_NONE = 255;

// Modifier keys held while a key or a click happened.
struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  friend constexpr bool operator==(const TShiftState&, const TShiftState&) = default;
};
