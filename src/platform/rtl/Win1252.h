#pragma once
// Windows-1252 text where it meets the outside (fonts, typed characters, JSON).
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of one Windows-1252 byte (undefined bytes map to themselves).
char32_t Win1252ToCodepoint(std::uint8_t byte);
// The Windows-1252 byte of a code point, or -1 when the code page has none.
int CodepointToWin1252(char32_t codepoint);
std::string Win1252ToUtf8(std::string_view text);
// UTF-8 to code points; a broken sequence yields U+FFFD for its first byte.
std::u32string Utf8ToCodepoints(std::string_view text);
// Characters without a Windows-1252 byte become '?'.
std::string Utf8ToWin1252(std::string_view text);
