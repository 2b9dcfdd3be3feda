/*
 * Holds one constant table tying a key's place on the keyboard to a virtual-key code, and works
 * out the code of a key press from it. A caller first finds the row by scancode (binary search) or
 * by browser code (linear search), then passes that row, or nullptr, to VirtualKeyOfPress with the
 * layout's character and the Num Lock state. The layout's character is tried first and the row is
 * the fallback. The table is built at compile time and never changes, so the lookups share no
 * mutable state and the row pointers they return stay valid for the whole run.
 */
#include "KeyTable.h"

#include <algorithm>
#include <array>

namespace {

// Being constexpr lets the table be a compile-time constant, which the static_assert on its order
// needs. Leaving out numLockOff stores 0, meaning the key has no second code.
constexpr TPhysicalKey Key(std::uint16_t scancode, std::string_view dom, std::uint16_t vk,
                           std::uint16_t numLockOff = 0) {
  // Filled by position, so the order must match the fields of TPhysicalKey. The last two are both
  // 16-bit numbers: swapping them would still compile.
  return {scancode, dom, vk, numLockOff};
}

// SDL's scancode numbers are the USB keyboard usages up to 231; the media and
// application keys above that are SDL's own numbers.
constexpr std::array kKeys = {
    Key(4, "KeyA", 'A'), Key(5, "KeyB", 'B'), Key(6, "KeyC", 'C'), Key(7, "KeyD", 'D'),
    Key(8, "KeyE", 'E'), Key(9, "KeyF", 'F'), Key(10, "KeyG", 'G'), Key(11, "KeyH", 'H'),
    Key(12, "KeyI", 'I'), Key(13, "KeyJ", 'J'), Key(14, "KeyK", 'K'), Key(15, "KeyL", 'L'),
    Key(16, "KeyM", 'M'), Key(17, "KeyN", 'N'), Key(18, "KeyO", 'O'), Key(19, "KeyP", 'P'),
    Key(20, "KeyQ", 'Q'), Key(21, "KeyR", 'R'), Key(22, "KeyS", 'S'), Key(23, "KeyT", 'T'),
    Key(24, "KeyU", 'U'), Key(25, "KeyV", 'V'), Key(26, "KeyW", 'W'), Key(27, "KeyX", 'X'),
    Key(28, "KeyY", 'Y'), Key(29, "KeyZ", 'Z'),
    Key(30, "Digit1", '1'), Key(31, "Digit2", '2'), Key(32, "Digit3", '3'), Key(33, "Digit4", '4'),
    Key(34, "Digit5", '5'), Key(35, "Digit6", '6'), Key(36, "Digit7", '7'), Key(37, "Digit8", '8'),
    Key(38, "Digit9", '9'), Key(39, "Digit0", '0'),
    Key(40, "Enter", VK_RETURN), Key(41, "Escape", VK_ESCAPE), Key(42, "Backspace", VK_BACK),
    Key(43, "Tab", VK_TAB), Key(44, "Space", VK_SPACE),
    Key(45, "Minus", 189), Key(46, "Equal", 187), Key(47, "BracketLeft", 219),
    Key(48, "BracketRight", 221), Key(49, "Backslash", 220),
    Key(50, "", 220),  // the ISO keyboard's key left of Enter; the browser calls it Backslash too
    Key(51, "Semicolon", 186), Key(52, "Quote", 222), Key(53, "Backquote", 192), Key(54, "Comma", 188),
    Key(55, "Period", 190), Key(56, "Slash", 191), Key(57, "CapsLock", VK_CAPITAL),
    Key(58, "F1", 112), Key(59, "F2", 113), Key(60, "F3", 114), Key(61, "F4", 115),
    Key(62, "F5", 116), Key(63, "F6", 117), Key(64, "F7", 118), Key(65, "F8", 119),
    Key(66, "F9", 120), Key(67, "F10", 121), Key(68, "F11", 122), Key(69, "F12", 123),
    Key(70, "PrintScreen", VK_SNAPSHOT), Key(71, "ScrollLock", VK_SCROLL), Key(72, "Pause", VK_PAUSE),
    Key(73, "Insert", VK_INSERT), Key(74, "Home", VK_HOME), Key(75, "PageUp", VK_PRIOR),
    Key(76, "Delete", VK_DELETE), Key(77, "End", VK_END), Key(78, "PageDown", VK_NEXT),
    Key(79, "ArrowRight", VK_RIGHT), Key(80, "ArrowLeft", VK_LEFT), Key(81, "ArrowDown", VK_DOWN),
    Key(82, "ArrowUp", VK_UP),
    Key(83, "NumLock", VK_NUMLOCK), Key(84, "NumpadDivide", VK_DIVIDE),
    Key(85, "NumpadMultiply", VK_MULTIPLY), Key(86, "NumpadSubtract", VK_SUBTRACT),
    Key(87, "NumpadAdd", VK_ADD), Key(88, "NumpadEnter", VK_RETURN),
    Key(89, "Numpad1", 97, VK_END), Key(90, "Numpad2", 98, VK_DOWN), Key(91, "Numpad3", 99, VK_NEXT),
    Key(92, "Numpad4", 100, VK_LEFT), Key(93, "Numpad5", 101, VK_CLEAR), Key(94, "Numpad6", 102, VK_RIGHT),
    Key(95, "Numpad7", 103, VK_HOME), Key(96, "Numpad8", 104, VK_UP), Key(97, "Numpad9", 105, VK_PRIOR),
    Key(98, "Numpad0", VK_NUMPAD0, VK_INSERT), Key(99, "NumpadDecimal", VK_DECIMAL, VK_DELETE),
    Key(100, "IntlBackslash", VK_OEM_102), Key(101, "ContextMenu", VK_APPS),
    Key(103, "NumpadEqual", 146),
    Key(104, "F13", 124), Key(105, "F14", 125), Key(106, "F15", 126), Key(107, "F16", 127),
    Key(108, "F17", 128), Key(109, "F18", 129), Key(110, "F19", 130), Key(111, "F20", 131),
    Key(112, "F21", 132), Key(113, "F22", 133), Key(114, "F23", 134), Key(115, "F24", 135),
    Key(116, "", 43),  // Execute
    Key(117, "Help", 47), Key(118, "", VK_APPS),  // Menu
    Key(119, "Select", 41),
    Key(127, "AudioVolumeMute", 173), Key(128, "AudioVolumeUp", 175), Key(129, "AudioVolumeDown", 174),
    Key(133, "NumpadComma", VK_SEPARATOR),
    Key(135, "IntlRo", 193), Key(136, "KanaMode", 21), Key(137, "IntlYen", 220),
    Key(138, "Convert", 28), Key(139, "NonConvert", 29), Key(144, "Lang1", 21), Key(145, "Lang2", 25),
    Key(154, "", VK_SNAPSHOT),  // System Request: Alt with Print Screen
    Key(155, "", 3),            // Cancel
    Key(156, "", VK_CLEAR), Key(157, "", VK_PRIOR), Key(158, "", VK_RETURN), Key(159, "", VK_SEPARATOR),
    Key(163, "", 247), Key(164, "", 248),  // CrSel, ExSel
    Key(224, "ControlLeft", VK_CONTROL), Key(225, "ShiftLeft", VK_SHIFT), Key(226, "AltLeft", VK_MENU),
    Key(227, "MetaLeft", VK_LWIN), Key(228, "ControlRight", VK_CONTROL), Key(229, "ShiftRight", VK_SHIFT),
    Key(230, "AltRight", VK_MENU), Key(231, "MetaRight", VK_RWIN),
    Key(257, "", VK_MENU),  // AltGr where the system reports it as a mode switch
    Key(258, "MediaTrackNext", 176), Key(259, "MediaTrackPrevious", 177), Key(260, "MediaStop", 178),
    Key(261, "MediaPlayPause", 179), Key(262, "", 173), Key(263, "MediaSelect", 181),
    Key(265, "LaunchMail", 180), Key(266, "LaunchApp2", 183), Key(267, "LaunchApp1", 182),
    Key(268, "BrowserSearch", 170), Key(269, "BrowserHome", 172), Key(270, "BrowserBack", 166),
    Key(271, "BrowserForward", 167), Key(272, "BrowserStop", 169), Key(273, "BrowserRefresh", 168),
    Key(274, "BrowserFavorites", 171), Key(282, "Sleep", 95),
};

// Plain iterator algorithms: the web toolchain's library has no std::ranges ones.
static_assert(std::is_sorted(kKeys.begin(), kKeys.end(),
                             [](const TPhysicalKey& a, const TPhysicalKey& b) { return a.SdlScancode < b.SdlScancode; }));

// Tests the row's code, not its place. Only capitals count: keypad codes such as 97 for Numpad1
// equal the ASCII small letters and must stay out of the range.
bool IsLetterKey(const TPhysicalKey& key) { return key.VirtualKey >= 'A' && key.VirtualKey <= 'Z'; }

// The code of a US-layout punctuation character, 0 for any other character.
std::uint16_t PunctuationKey(char32_t ch) {
  // These codes repeat those of the table's US punctuation rows (';' and the Semicolon row both
  // give 186), so a change to one belongs in the other. Shifted characters such as ':' fall
  // through to 0.
  switch (ch) {
    case ';': return 186;
    case '=': return 187;
    case ',': return 188;
    case '-': return 189;
    case '.': return 190;
    case '/': return 191;
    case '`': return 192;
    case '[': return 219;
    case '\\': return 220;
    case ']': return 221;
    case '\'': return 222;
    default: return 0;
  }
}

}  // namespace

std::span<const TPhysicalKey> PhysicalKeys() { return kKeys; }

const TPhysicalKey* PhysicalKeyOfScancode(std::uint16_t scancode) {
  // Finds the first row whose scancode is not below the one asked for, which is right only while
  // the rows stay sorted.
  const auto found = std::lower_bound(kKeys.begin(), kKeys.end(), scancode,
                                     [](const TPhysicalKey& key, std::uint16_t s) { return key.SdlScancode < s; });
  // The search stops at the next higher row when a scancode is absent: 102 lands on the row of
  // 103, so equality is checked too. Past 282 it gives end(), which must be ruled out before the
  // row is read.
  return found != kKeys.end() && found->SdlScancode == scancode ? &*found : nullptr;
}

const TPhysicalKey* PhysicalKeyOfDomCode(std::string_view code) {
  // Several rows have an empty name; without this test an empty code would match the first of
  // them, scancode 50.
  if (code.empty()) return nullptr;
  // Rows are ordered by scancode, not by name, so a binary search cannot be used here.
  const auto found =
      std::find_if(kKeys.begin(), kKeys.end(), [code](const TPhysicalKey& key) { return key.DomCode == code; });
  return found != kKeys.end() ? &*found : nullptr;
}

std::uint16_t VirtualKeyOfPress(const TPhysicalKey* key, char32_t layoutCharacter, bool numLock) {
  // Letter codes are the ASCII capitals. With 'q' on the key at KeyA, 'q' - 'a' + 'A' is 81, the
  // code of Q, although the row says A.
  if (layoutCharacter >= 'a' && layoutCharacter <= 'z') return static_cast<std::uint16_t>(layoutCharacter - 'a' + 'A');
  if (layoutCharacter >= 'A' && layoutCharacter <= 'Z') return static_cast<std::uint16_t>(layoutCharacter);
  // Comes after the letter tests, so a key missing from the table still gives its letter's code
  // when the layout puts a letter on it.
  if (!key) return VK_NONE;
  // Limited to letter keys so that others keep their own code: ',' on KeyM gives 188, while '-' on
  // Digit6 still gives '6'. A character PunctuationKey doesn't know, or 0, leaves the letter key
  // with its US code.
  if (IsLetterKey(*key)) {
    if (const std::uint16_t punctuation = PunctuationKey(layoutCharacter)) return punctuation;
  }
  // With Num Lock off Numpad7 gives VK_HOME instead of 103; a key with 0 here, such as F1, ignores
  // Num Lock.
  if (!numLock && key->NumLockOffKey != 0) return key->NumLockOffKey;
  return key->VirtualKey;
}
