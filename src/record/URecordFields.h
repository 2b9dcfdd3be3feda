#pragma once
// The fields of one line of the answer record, as the writer makes them and
// as a line of it is taken apart again to be kept or left out.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Columns of a record line (see kRecordHeader), and of a line of an older
// record (kRecordHeaderV1).
inline constexpr std::size_t kRecordColumns = 15;
inline constexpr std::size_t kRecordColumnsV1 = 13;
// Whether fields of that many make a record line of either form.
inline constexpr bool IsRecordWidth(std::size_t fields) {
  return fields == kRecordColumns || fields == kRecordColumnsV1;
}
// The column of the player's name.
inline constexpr std::size_t kNameColumn = 3;

// A name as the record keeps it: a spreadsheet opening the record takes a
// field beginning with = + - @, a tab or a carriage return for a formula, so
// such a name is written after an apostrophe, which a spreadsheet shows as
// text. A name of apostrophes before one of those characters gets one more, so
// that NameOfField gives back every name exactly as typed.
std::string NameField(std::string_view name);
// The name a name field of the record stands for (NameField undone).
std::string_view NameOfField(std::string_view field);

// The fields of one CSV line (RFC 4180; the line break already taken off, a
// carriage return before it too). A quoted field may hold commas and doubled
// quotes. A line whose quotes do not close yields no fields.
std::vector<std::string> SplitCsvLine(std::string_view line);
