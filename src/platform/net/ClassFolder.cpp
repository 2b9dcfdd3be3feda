#include "ClassFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FileSave.h"
#include "WebDavFolder.h"

namespace {

namespace fs = std::filesystem;

// A folder of the file system.
class TLocalClassFolder final : public TClassFolder {
 public:
  explicit TLocalClassFolder(std::string place) : FPlace(std::move(place)) {}

  void Put(const std::string& name, std::string_view bytes) override {
    ReplaceFileContent(LocalPath(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }

  std::vector<TFolderFile> List() override {
    std::error_code error;
    fs::directory_iterator entries(FPlace, error);
    if (error) throw Exception("Cannot read folder " + FPlace + ". " + error.message());
    std::vector<TFolderFile> files;
    for (const fs::directory_entry& entry : entries) {
      // With an error code, is_regular_file returns false instead of throwing, so an entry that
      // cannot be examined is skipped and the listing goes on.
      if (!entry.is_regular_file(error)) continue;
      TFolderFile file;
      file.Name = entry.path().filename().string();
      struct stat status {};
      // A failed stat leaves Modified at 0, the value for a time not known.
      if (::stat(entry.path().c_str(), &status) == 0) file.Modified = status.st_mtime;
      files.push_back(std::move(file));
    }
    return files;
  }

  std::string Get(const std::string& name) override {
    const std::string path = LocalPath(name);
    std::ifstream input(path, std::ios::binary);
    if (!input) throw Exception("Cannot open file " + path + ". " + std::strerror(errno));
    return std::string((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  }

  bool TryGet(const std::string& name, std::string& content) override {
    std::error_code error;
    // Get throws for a file it cannot open, so absence is tested first; content changes only after
    // the read has succeeded.
    if (!fs::exists(LocalPath(name), error)) return false;
    content = Get(name);
    return true;
  }

  std::string LocalPath(const std::string& name) const override { return (fs::path(FPlace) / name).string(); }
  const std::string& Place() const override { return FPlace; }

 private:
  std::string FPlace;
};

}  // namespace

bool IsWebAddress(std::string_view place) {
  return place.substr(0, 7) == "http://" || place.substr(0, 8) == "https://";
}

// The type and permission checks use stat, before the file is opened. Mode 0640 leaves 040 in the
// group and other bits and is refused; 0600 leaves nothing there and passes.
std::string ReadAccountFile(const std::string& accountFile) {
  struct stat status {};
  if (::stat(accountFile.c_str(), &status) != 0)
    throw Exception("Cannot open the account file " + accountFile + ". " + std::strerror(errno));
  if (!S_ISREG(status.st_mode)) throw Exception("The account file " + accountFile + " is not a file.");
  // The password must stay the owner's: a file others may read (or write) is
  // refused before it is read, as ssh refuses such a key.
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    throw Exception("The account file " + accountFile +
                    " may be read or written by others; allow its owner only (chmod 600).");
  std::ifstream input(accountFile, std::ios::binary);
  std::string account;
  if (!input || !std::getline(input, account))
    throw Exception("Cannot read the account file " + accountFile + ".");
  // getline removes only the \n, so a Windows line end would leave \r as the last character of the
  // password.
  if (!account.empty() && account.back() == '\r') account.pop_back();
  // The search for the colon comes first, so an empty line is refused before front() is called,
  // which needs at least one character.
  if (account.find(':') == std::string::npos || account.front() == ':')
    throw Exception("The account file " + accountFile + " must hold one line \"user:password\".");
  return account;
}

std::unique_ptr<TClassFolder> OpenClassFolder(const std::string& place, const std::string& accountFile) {
  if (!IsWebAddress(place)) return std::make_unique<TLocalClassFolder>(place);
  if (accountFile.empty())
    throw Exception("The class folder " + place + " needs its account: a file holding \"user:password\".");
  return OpenWebDavFolder(place, ReadAccountFile(accountFile));
}
