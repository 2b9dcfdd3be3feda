#pragma once
// Writing HTML text: escaping, and numbers without locale.
#include <cstdint>
#include <string>
#include <string_view>

// Appends text (UTF-8) as HTML character data or attribute value: & < > " '
// escaped, a byte that is not part of valid UTF-8 (or a control character)
// shown as U+FFFD, so that no record can break the page.
void AppendEscaped(std::string& out, std::string_view text);
void AppendNumber(std::string& out, std::int64_t value);
