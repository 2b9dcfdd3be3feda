/*
 * Gives the platform exceptions their message texts and converts text and numbers by plain byte
 * arithmetic, independent of the locale.
 */
#include "SysUtils.h"

EFOpenError::EFOpenError(const std::string& fileName) : EStreamError("Cannot open file " + fileName) {}
EFCreateError::EFCreateError(const std::string& fileName) : EStreamError("Cannot create file " + fileName) {}
EReadError::EReadError() : EStreamError("Stream read error") {}
EWriteError::EWriteError() : EStreamError("Stream write error") {}
EOutOfMemory::EOutOfMemory() : Exception("Out of memory") {}
EInvalidGraphic::EInvalidGraphic() : Exception("Bitmap image is not valid") {}
EStringListError::EStringListError(long index)
    : Exception("List index out of bounds (" + std::to_string(index) + ")") {}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string IntToStr(long long value) { return std::to_string(value); }

long long StrToInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  // The sign is stepped over here, so "-12" collects 12 from its digits and is negated at the end.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Catches "" and a lone sign. At most 18 digits, leading zeros included, keep value * 10 + digit
  // within long long, so the loop needs no overflow test.
  if (i == text.size() || text.size() - i > 18)
    throw Exception("'" + std::string(text) + "' is not a valid integer value");
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9')
      throw Exception("'" + std::string(text) + "' is not a valid integer value");
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}
