#pragma once
// A small writer of one-line JSON. Strings are given as UTF-8 and escaped;
// commas between members and elements are placed by the writer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TJsonWriter {
 public:
  TJsonWriter& BeginObject();
  TJsonWriter& EndObject();
  TJsonWriter& BeginArray();
  TJsonWriter& EndArray();
  // The name of the next member of the current object.
  TJsonWriter& Key(std::string_view name);
  TJsonWriter& String(std::string_view utf8);
  TJsonWriter& Int(std::int64_t value);
  TJsonWriter& Bool(bool value);
  TJsonWriter& Null();

  const std::string& Text() const { return Out; }

  // The JSON form of a UTF-8 string, quotes included.
  static std::string Quote(std::string_view utf8);

 private:
  void BeforeValue();

  std::string Out;
  // One entry per open object or array: whether it has a member or element yet.
  std::vector<bool> HasItem;
  bool AfterKey = false;
};
