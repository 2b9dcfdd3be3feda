/*
 * Converts between Windows-1252, UTF-8 and code points, with the High table covering the one range
 * where the code page and Unicode differ. Going out, each byte becomes a code point and then one
 * to three UTF-8 bytes. Coming in, malformed input never raises: a substitute takes its place and
 * decoding resumes at the next byte where it can.
 */
#include "Win1252.h"

namespace {
// Code points of the bytes 0x80 to 0x9F; 0 marks a byte the code page leaves undefined.
constexpr char32_t High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The lead byte's high bits tell the length and each later byte carries six bits: 0x20AC gives
// 0xE2, 0x82, 0xAC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

char32_t Win1252ToCodepoint(std::uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0 && High[byte - 0x80] != 0) return High[byte - 0x80];
  return byte;
}

int CodepointToWin1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return static_cast<int>(cp);
  // Zero entries cannot match by accident, because code point 0 has already returned above.
  for (int i = 0; i < 32; ++i)
    if (High[i] == cp) return 0x80 + i;
  return -1;
}

std::string Win1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // char may be signed; without the cast to an unsigned byte, values from 0x80 up would not index
  // the table properly.
  for (char c : text) AppendUtf8(out, Win1252ToCodepoint(static_cast<std::uint8_t>(c)));
  return out;
}

std::string Utf8ToWin1252(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    char32_t cp;
    std::size_t len;
    if (b < 0x80) { cp = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; len = 4; }
    else { out += '?'; ++i; continue; }
    // A sequence cut off by the end of the text yields a single '?' and ends the conversion.
    if (i + len > text.size()) { out += '?'; break; }
    bool valid = true;
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<std::uint8_t>(text[i + k]);
      if ((c & 0xC0) != 0x80) { valid = false; break; }
      cp = (cp << 6) | (c & 0x3F);
    }
    // Only the lead byte is skipped, so a good character after it survives: 0xC3 followed by 'A'
    // gives "?A".
    if (!valid) { out += '?'; ++i; continue; }
    const int byte = CodepointToWin1252(cp);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += len;
  }
  return out;
}

std::u32string Utf8ToCodepoints(std::string_view text) {
  std::u32string result;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The count of continuation bytes comes from the lead byte's top bits: 0xE2 >> 4 is 14, so two
    // follow. -1 marks a byte that cannot start a sequence.
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
    // Testing extra >= 0 first keeps -1 from being cast to a huge size; the second test keeps the
    // loop inside the text.
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    result.push_back(ok ? cp : U'\uFFFD');
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return result;
}
