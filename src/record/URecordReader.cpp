#include "URecordReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <filesystem>

#include "Classes.h"
#include "LargeMemory.h"
#include "SysUtils.h"
#include "URecordFields.h"
#include "UTimeStamp.h"

namespace {

// The most fields a line has (older records' lines have kRecordColumnsV1).
constexpr std::size_t kFieldCount = kRecordColumns;
// A line of the record is far shorter; a longer one is damaged (for example a
// quote never closed), and reading goes on at the next line.
constexpr std::size_t kMaxRecordBytes = 4096;
constexpr std::size_t kChunkBytes = 1 << 20;

using TFields = std::array<std::string_view, kFieldCount>;

// A whole decimal number of at most maxDigits digits, no sign.
template <class T>
bool ParseNumber(std::string_view text, T& value, std::size_t maxDigits = 9) {
  if (text.empty() || text.size() > maxDigits) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && text[0] != '-' && text[0] != '+';
}

// Whether the fields of one line make an answer (every field where it belongs;
// count is kRecordColumns or kRecordColumnsV1), and its numbers, time and
// flags in line.
bool IsAnswer(const TFields& f, std::size_t count, TRecordLine& line) {
  TTimeStamp stamp;
  std::int32_t range = 0;
  if (f[0].empty() || f[0].size() > 128 || f[1].empty() || f[1].size() > 128 || f[3].empty() || f[3].size() > 256)
    return false;
  if (!ParseTimeStamp(f[2], stamp)) return false;
  if (!ParseNumber(f[4], range)) return false;
  if (f[5] != "x" && f[5] != ":") return false;
  if (!ParseNumber(f[6], line.First) || !ParseNumber(f[7], line.Second) || !ParseNumber(f[8], line.Expected))
    return false;
  if (f[10] != "0" && f[10] != "1") return false;
  if (!ParseNumber(f[11], line.Milliseconds)) return false;
  if (f[12] != "line" && f[12] != "column") return false;
  const bool newer = count == kRecordColumns;
  if (newer && ((f[13] != "frame" && f[13] != "ready") || (f[14] != "0" && f[14] != "1"))) return false;
  const std::uint16_t flags =
      (f[5] == ":" ? TRecordLine::kDivision : 0) | (f[10] == "1" ? TRecordLine::kRight : 0) |
      (f[12] == "column" ? TRecordLine::kColumn : 0) | (newer && f[13] == "ready" ? TRecordLine::kTimedFromReady : 0) |
      (newer && f[14] == "1" ? TRecordLine::kPractice : 0);
  return SetRecordLine(stamp, range, f[9], flags, line);
}

// The first of ',', CR or LF in text[from, limit), or limit.
std::size_t FieldEnd(std::string_view text, std::size_t from, std::size_t limit) {
  const char* data = text.data();
  while (from < limit) {
    const char c = data[from];
    if (c == ',' || c == '\n' || c == '\r') return from;
    ++from;
  }
  return limit;
}

bool IsHeader(const TFields& fields, std::size_t count) {
  std::string_view header = count == kRecordColumns ? kRecordHeader : kRecordHeaderV1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view field = fields[i];
    const std::size_t comma = header.find(',');
    if (field != header.substr(0, comma)) return false;
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
  }
  return true;
}

// Reads records from text that may come in pieces (a file read in chunks).
class TRecordParser {
 public:
  explicit TRecordParser(TRecordSet& into) : Into(into) {}

  // Takes the complete lines of text and returns how many bytes it used.
  // Unless final, a line reaching the end of text is left for a later call
  // that begins with it and brings more.
  std::size_t Parse(std::string_view text, bool final);

 private:
  enum class TScan { Line, Damaged, NeedMore };

  TScan ScanLine(std::string_view text, std::size_t& pos, bool final);
  void ScanQuoted(std::string_view text, std::size_t& pos, std::size_t limit, bool& closed);
  // Past the line end after from; false (pos at the end) when there is none.
  static bool SkipLine(std::string_view text, std::size_t from, std::size_t& pos);
  void TakeLine();

  TRecordSet& Into;
  bool AtStart = true;
  // Whether a line of the older form (kRecordColumnsV1) can stand here: not
  // below today's header, where it is a line cut short before its last two
  // fields, but in an older record or in text without a header.
  bool OlderFormAllowed = true;
  bool SkippingLine = false;  // a damaged line goes on past the text so far
  TFields Fields;
  std::size_t FieldsRead = 0;
  std::array<std::string, kFieldCount> Unquoted;  // quoted fields with doubled quotes
  TRecordLine Numbers;  // the numbers of the line being read
};

bool TRecordParser::SkipLine(std::string_view text, std::size_t from, std::size_t& pos) {
  const std::size_t end = text.find('\n', from);
  pos = end == std::string_view::npos ? text.size() : end + 1;
  return end != std::string_view::npos;
}

// A quoted field from just after its opening quote, its closing quote looked
// for before limit; closed tells whether it was found.
void TRecordParser::ScanQuoted(std::string_view text, std::size_t& pos, std::size_t limit, bool& closed) {
  const std::size_t begin = pos;
  const std::string_view window = text.substr(0, limit);
  bool doubled = false;
  closed = false;
  for (;;) {
    const std::size_t quote = window.find('"', pos);
    if (quote == std::string_view::npos) {
      pos = limit;
      return;
    }
    if (quote + 1 < text.size() && text[quote + 1] == '"') {
      doubled = true;
      pos = quote + 2;
      continue;
    }
    pos = quote + 1;
    closed = true;
    if (FieldsRead >= kFieldCount) return;
    std::string_view inside = text.substr(begin, quote - begin);
    if (doubled) {
      std::string& plain = Unquoted[FieldsRead];
      plain.clear();
      for (std::size_t i = 0; i < inside.size(); ++i) {
        plain += inside[i];
        if (inside[i] == '"') ++i;
      }
      inside = plain;
    }
    Fields[FieldsRead] = inside;
    return;
  }
}

TRecordParser::TScan TRecordParser::ScanLine(std::string_view text, std::size_t& pos, bool final) {
  const std::size_t start = pos;
  // Nothing is looked for past the longest line: a quote never closed or a
  // line without end costs no more than that to skip.
  const std::size_t limit = std::min(text.size(), start + kMaxRecordBytes);
  const bool cutByLimit = limit < text.size();
  FieldsRead = 0;
  for (;;) {
    if (pos < limit && text[pos] == '"') {
      bool closed = false;
      ++pos;
      ScanQuoted(text, pos, limit, closed);
      if (!closed) return final || cutByLimit ? TScan::Damaged : TScan::NeedMore;
      if (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') return TScan::Damaged;
    } else {
      const std::size_t stop = FieldEnd(text, pos, limit);
      if (FieldsRead < kFieldCount) Fields[FieldsRead] = text.substr(pos, stop - pos);
      pos = stop;
    }
    ++FieldsRead;
    if (pos >= limit) {
      if (cutByLimit) return TScan::Damaged;
      return final ? TScan::Line : TScan::NeedMore;
    }
    const char c = text[pos++];
    if (c == ',') continue;
    if (c == '\r') {
      if (pos >= text.size() && !final) return TScan::NeedMore;
      if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return TScan::Line;
  }
}

void TRecordParser::TakeLine() {
  if (FieldsRead == 1 && Fields[0].empty()) return;  // an empty line
  if (!IsRecordWidth(FieldsRead)) {
    ++Into.Skipped;
    return;
  }
  if (IsHeader(Fields, FieldsRead)) {
    OlderFormAllowed = FieldsRead == kRecordColumnsV1;
    return;
  }
  if (FieldsRead == kRecordColumnsV1 && !OlderFormAllowed) {
    ++Into.Skipped;
    return;
  }
  if (!IsAnswer(Fields, FieldsRead, Numbers)) {
    ++Into.Skipped;
    return;
  }
  Into.AddLine(Fields[0], Fields[1], NameOfField(Fields[3]), Numbers);
}

std::size_t TRecordParser::Parse(std::string_view text, bool final) {
  std::size_t pos = 0;
  if (AtStart) {
    if (text.size() < 3 && !final) return 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    AtStart = false;
  }
  if (SkippingLine) SkippingLine = !SkipLine(text, pos, pos);
  while (pos < text.size() && !SkippingLine) {
    const std::size_t start = pos;
    switch (ScanLine(text, pos, final)) {
      case TScan::Line:
        TakeLine();
        break;
      case TScan::NeedMore:
        return start;
      case TScan::Damaged:
        ++Into.Skipped;
        SkippingLine = !SkipLine(text, start, pos) && !final;
        break;
    }
  }
  return pos;
}

// Room for the lines of so many more bytes of record (a line takes some 90).
void Reserve(TRecordSet& set, std::uint64_t bytes) {
  set.Reserve(set.Lines.size() + static_cast<std::size_t>(bytes / 80));
}

}  // namespace

void ReadRecordText(std::string_view text, TRecordSet& into) {
  Reserve(into, text.size());
  TRecordParser(into).Parse(text, true);
}

TRecordSet ReadRecordFiles(const std::vector<std::string>& paths) {
  TRecordSet set;
  ReadRecordFilesInto(paths, set);
  return set;
}

void ReadRecordFilesInto(const std::vector<std::string>& paths, TRecordSet& set) {
  // Room for the lines of every file at once: reserved file by file, the
  // lines would be moved and the ids' index rebuilt for each file.
  // (A file whose size cannot be told raises its error when opened.)
  std::uint64_t bytes = 0;
  for (const std::string& path : paths) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error) bytes += size;
  }
  Reserve(set, bytes);
  std::string buffer;
  for (const std::string& path : paths) {
    TFileStream file(path, TFileMode::OpenRead);
    TRecordParser parser(set);
    buffer.clear();
    for (bool end = false; !end;) {
      const std::size_t kept = buffer.size();
      buffer.resize(kept + kChunkBytes);
      const std::size_t read = file.Read(buffer.data() + kept, kChunkBytes);
      buffer.resize(kept + read);
      end = read == 0;
      buffer.erase(0, parser.Parse(buffer, end));
    }
  }
}
