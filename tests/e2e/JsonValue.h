#pragma once
// Reads the driver's JSON lines back, for the tests' checks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TJsonValue {
 public:
  enum class TKind { Null, Bool, Number, String, Array, Object };

  // Throws std::runtime_error on malformed text.
  static TJsonValue Parse(const std::string& text);

  TKind Kind() const { return FKind; }
  bool IsNull() const { return FKind == TKind::Null; }
  bool AsBool() const;
  std::int64_t AsInt() const;
  const std::string& AsString() const;
  std::size_t Size() const;
  // A member (throws when missing) and an element.
  const TJsonValue& operator[](const std::string& key) const;
  const TJsonValue& operator[](std::size_t index) const;
  bool Has(const std::string& key) const { return Members.count(key) != 0; }

 private:
  friend class TJsonParser;
  TKind FKind = TKind::Null;
  bool Bool = false;
  std::int64_t Number = 0;
  std::string Text;
  std::vector<TJsonValue> Elements;
  std::map<std::string, TJsonValue> Members;
};
