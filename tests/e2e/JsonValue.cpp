/*
 * Turns one JSON text into a tree of TJsonValue nodes and gives checked access to it. Parse builds
 * a short-lived TJsonParser, whose Document reads a value by recursive descent and refuses
 * anything but blanks after it. The parsing methods share one position that only moves forward, so
 * each must leave it just behind what it consumed. The accessors throw on a wrong kind or a
 * missing member, so a test stops at a bad read instead of comparing a default.
 */
#include "JsonValue.h"

#include <stdexcept>

class TJsonParser {
 public:
  explicit TJsonParser(const std::string& text) : S(text) {}

  TJsonValue Document() {
    TJsonValue v = Value();
    Blank();
    if (P != S.size()) Fail("text after the value");
    return v;
  }

 private:
  // Being noreturn, it lets callers go on without a return value after a failed check. The number
  // is the byte offset reached, not a line.
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("JSON: " + what + " at " + std::to_string(P));
  }
  void Blank() {
    while (P < S.size() && (S[P] == ' ' || S[P] == '\t' || S[P] == '\n' || S[P] == '\r')) ++P;
  }
  // Blanks are skipped even when the character does not match, so a failed Take still moves to the
  // next token.
  bool Take(char c) {
    Blank();
    if (P < S.size() && S[P] == c) {
      ++P;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(std::string("expected ") + c);
  }
  // A mismatch leaves the position alone, so the next word can be tried. What follows the word is
  // not looked at: in "truex" the "x" is left for the caller to reject.
  bool Word(const char* w) {
    const std::string word(w);
    if (S.compare(P, word.size(), word) != 0) return false;
    P += word.size();
    return true;
  }

  TJsonValue Value() {
    Blank();
    if (P >= S.size()) Fail("unexpected end");
    TJsonValue v;
    const char c = S[P];
    if (c == '{') {
      ++P;
      v.FKind = TJsonValue::TKind::Object;
      // The empty object is handled first because the loop below demands at least one member. For
      // the same reason a comma before the closing brace is refused.
      if (Take('}')) return v;
      do {
        // String does not skip blanks itself, so they must go before the key.
        Blank();
        std::string key = String();
        Expect(':');
        // If a key appears twice, the later value replaces the earlier one.
        v.Members[key] = Value();
      } while (Take(','));
      Expect('}');
    } else if (c == '[') {
      ++P;
      v.FKind = TJsonValue::TKind::Array;
      if (Take(']')) return v;
      do v.Elements.push_back(Value());
      while (Take(','));
      Expect(']');
    } else if (c == '"') {
      v.FKind = TJsonValue::TKind::String;
      v.Text = String();
    } else if (Word("true")) {
      v.FKind = TJsonValue::TKind::Bool;
      v.Bool = true;
    } else if (Word("false")) {
      // Bool already starts as false, so setting the kind is enough.
      v.FKind = TJsonValue::TKind::Bool;
    } else if (Word("null")) {
      v.FKind = TJsonValue::TKind::Null;
    } else {
      std::size_t used = 0;
      v.FKind = TJsonValue::TKind::Number;
      // Only whole numbers are read. For "1.5" this takes the 1, and the ".5" left over makes the
      // caller fail.
      v.Number = std::stoll(S.substr(P), &used);
      P += used;
    }
    return v;
  }

  // The code point comes from four hex digits, so it is at most 0xFFFF and three bytes suffice.
  // For example, 0xE9 takes the two-byte branch and gives C3 A9.
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::string String() {
    if (P >= S.size() || S[P] != '"') Fail("expected a string");
    ++P;
    std::string out;
    while (P < S.size() && S[P] != '"') {
      const char c = S[P++];
      // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and be
      // refused as a control character.
      if (static_cast<unsigned char>(c) < 0x20) Fail("raw control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (P >= S.size()) Fail("cut escape");
      const char e = S[P++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
          if (P + 4 > S.size()) Fail("cut \\u escape");
          AppendUtf8(out, static_cast<unsigned>(std::stoul(S.substr(P, 4), nullptr, 16)));
          P += 4;
          break;
        default: Fail("unknown escape");
      }
    }
    // The loop also ends when the text runs out, so this tells a closing quote from a cut string.
    if (P >= S.size()) Fail("unterminated string");
    ++P;
    return out;
  }

  // A reference, not a copy: the text must outlive the parser, which holds in Parse because the
  // parser is a temporary there.
  const std::string& S;
  std::size_t P = 0;
};

TJsonValue TJsonValue::Parse(const std::string& text) { return TJsonParser(text).Document(); }

bool TJsonValue::AsBool() const {
  if (FKind != TKind::Bool) throw std::runtime_error("JSON: not a boolean");
  return Bool;
}

std::int64_t TJsonValue::AsInt() const {
  if (FKind != TKind::Number) throw std::runtime_error("JSON: not a number");
  return Number;
}

const std::string& TJsonValue::AsString() const {
  if (FKind != TKind::String) throw std::runtime_error("JSON: not a string");
  return Text;
}

// Anything but an array gives its member count, which is 0 for strings, numbers, booleans and
// null.
std::size_t TJsonValue::Size() const { return FKind == TKind::Array ? Elements.size() : Members.size(); }

// Unlike std::map's own operator, this never inserts. A value that is not an object has no
// members, so it throws here too.
const TJsonValue& TJsonValue::operator[](const std::string& key) const {
  const auto found = Members.find(key);
  if (found == Members.end()) throw std::runtime_error("JSON: no member " + key);
  return found->second;
}

const TJsonValue& TJsonValue::operator[](std::size_t index) const {
  if (index >= Elements.size()) throw std::runtime_error("JSON: no element " + std::to_string(index));
  return Elements[index];
}
