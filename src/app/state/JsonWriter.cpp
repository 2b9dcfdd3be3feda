/*
 * Builds JSON text by appending to one string. Every value and key passes through BeforeValue,
 * which decides on the comma; Begin and End calls push and pop the nesting it relies on, so they
 * must pair up.
 */
#include "JsonWriter.h"

#include <cstdio>

std::string TJsonWriter::Quote(std::string_view utf8) {
  std::string q = "\"";
  for (const char ch : utf8) {
    // As a signed char, a UTF-8 byte from 0x80 up could be negative and pass for a control
    // character below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': q += "\\\""; break;
      case '\\': q += "\\\\"; break;
      case '\b': q += "\\b"; break;
      case '\f': q += "\\f"; break;
      case '\n': q += "\\n"; break;
      case '\r': q += "\\r"; break;
      case '\t': q += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          q += buf;
        } else {
          q += ch;
        }
    }
  }
  q += '"';
  return q;
}

void TJsonWriter::BeforeValue() {
  // The key already took the comma, so its value gets none.
  if (AfterKey) {
    AfterKey = false;
    return;
  }
  if (!HasItem.empty()) {
    // For 1 and 2 in an array, the first finds false and the second true, giving "1,2".
    if (HasItem.back()) Out += ',';
    HasItem.back() = true;
  }
}

TJsonWriter& TJsonWriter::BeginObject() {
  // Comes before the push, so that the comma is counted for the parent.
  BeforeValue();
  Out += '{';
  HasItem.push_back(false);
  return *this;
}

TJsonWriter& TJsonWriter::EndObject() {
  Out += '}';
  HasItem.pop_back();
  return *this;
}

TJsonWriter& TJsonWriter::BeginArray() {
  BeforeValue();
  Out += '[';
  HasItem.push_back(false);
  return *this;
}

TJsonWriter& TJsonWriter::EndArray() {
  Out += ']';
  HasItem.pop_back();
  return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view name) {
  BeforeValue();
  Out += Quote(name);
  Out += ':';
  AfterKey = true;
  return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view utf8) {
  BeforeValue();
  Out += Quote(utf8);
  return *this;
}

TJsonWriter& TJsonWriter::Int(std::int64_t value) {
  BeforeValue();
  Out += std::to_string(value);
  return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value) {
  BeforeValue();
  Out += value ? "true" : "false";
  return *this;
}

TJsonWriter& TJsonWriter::Null() {
  BeforeValue();
  Out += "null";
  return *this;
}
