#pragma once
// A class folder that the devices' records are copied into and the teacher's
// report reads from: a folder of the file system (kept by a sync program, a
// school share) or a folder on a web server (WebDAV, "http://" or "https://").
// Files are only ever written whole; nothing is ever merged here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SysUtils.h"

// The server refused the account (401 or 403): no retry will help until an
// adult changes the account or the server's rights.
class EClassRefused : public Exception {
 public:
  using Exception::Exception;
};

struct TFolderFile {
  std::string Name;
  // Seconds since 1970 (UTC) of its last change; 0 when not known.
  std::int64_t Modified = 0;
};

class TClassFolder {
 public:
  virtual ~TClassFolder() = default;
  // Replaces the file's content whole (a temporary name and a rename in a
  // folder, a PUT on WebDAV). Raises Exception with the platform's text
  // (EClassRefused for a refused account).
  virtual void Put(const std::string& name, std::string_view bytes) = 0;
  // The files of the folder (not its subfolders).
  virtual std::vector<TFolderFile> List() = 0;
  // A file's content.
  virtual std::string Get(const std::string& name) = 0;
  // A file's content into content, or false when there is no such file.
  virtual bool TryGet(const std::string& name, std::string& content) = 0;
  // The file's path where the folder is one of the file system; empty on a
  // web server (Get reads it).
  virtual std::string LocalPath(const std::string& name) const = 0;
  // The folder's place as given.
  virtual const std::string& Place() const = 0;
};

// Whether a class folder's place is a web address (http: or https:).
bool IsWebAddress(std::string_view place);

// The class folder at place: a folder's path, or a web address whose account
// ("user:password") is the content of accountFile. Raises Exception when the
// account file cannot be read, is missing for a web address, or may be read
// by others than its owner (it is then refused, unread).
std::unique_ptr<TClassFolder> OpenClassFolder(const std::string& place, const std::string& accountFile);

// The account ("user:password") kept in a file, checked as OpenClassFolder
// checks it; the line break after it is not part of it.
std::string ReadAccountFile(const std::string& accountFile);
