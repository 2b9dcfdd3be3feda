#pragma once
// Exceptions that carry the platform's message texts, and small text helpers.
// Texts are byte strings in Windows-1252.
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

// Root of every platform error. Message() is the text the error box shows.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

class EStreamError : public Exception {
  using Exception::Exception;
};
// "Cannot open file %s"
class EFOpenError : public EStreamError {
 public:
  explicit EFOpenError(const std::string& fileName);
};
// "Cannot create file %s"
class EFCreateError : public EStreamError {
 public:
  explicit EFCreateError(const std::string& fileName);
};
// "Stream read error"
class EReadError : public EStreamError {
 public:
  EReadError();
};
// "Stream write error"
class EWriteError : public EStreamError {
 public:
  EWriteError();
};
// "Bitmap image is not valid"
class EInvalidGraphic : public Exception {
 public:
  EInvalidGraphic();
  using Exception::Exception;
};
// "Invalid image size" and other refused operations of controls.
class EInvalidOperation : public Exception {
  using Exception::Exception;
};
// "List index out of bounds (%d)"
class EStringListError : public Exception {
 public:
  explicit EStringListError(long index);
};

// "Out of memory": what an allocation that cannot be satisfied raises, so that
// it is handled like every other platform error.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory();
};

// Runs action and returns its result; a std::bad_alloc leaving it is raised
// again as EOutOfMemory, so that code handling platform errors (catching
// Exception) handles running out of memory the same way.
template <class Action>
decltype(auto) WithOutOfMemoryAsPlatformError(Action&& action) {
  try {
    return action();
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

// Upper case of the letters a to z only; every other byte is kept.
std::string UpperCase(std::string_view text);
std::string IntToStr(long long value);
// Decimal digits with an optional sign; leading zeros allowed ("007" is 7).
// Throws Exception ("'%s' is not a valid integer value") otherwise.
long long StrToInt(std::string_view text);
