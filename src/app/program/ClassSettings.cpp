/*
 * Picks each class folder setting from the command line first and the settings file second, then
 * makes the two paths absolute.
 */
#include "ClassSettings.h"

#include <filesystem>

#include "ClassFolder.h"

namespace {

const std::string& Chosen(const std::string& option, const TSettings& file, const char* key) {
  // Static because a reference to it is returned and must outlive the call.
  static const std::string none;
  if (!option.empty()) return option;
  const auto setting = file.find(key);
  return setting == file.end() ? none : setting->second;
}

std::string AbsolutePath(const std::string& path) {
  // Empty means unset and must stay so; a web address is no local path.
  return path.empty() || IsWebAddress(path) ? path : std::filesystem::absolute(path).string();
}

}  // namespace

void TakeClassSettings(const TSettings& file, const TCommandLine& commandLine, TPlaySettings& settings) {
  settings.ClassFolder = AbsolutePath(Chosen(commandLine.ClassFolder, file, "kelas"));
  settings.ClassAccountFile = AbsolutePath(Chosen(commandLine.ClassAccountFile, file, "akun"));
  settings.DeviceName = Chosen(commandLine.DeviceName, file, "nama");
}
