#include "PlayFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "SysUtils.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::error_code& error) {
  throw Exception(what + " " + path.string() + ": " + error.message());
}

// Whether a link points at a data file of some install of the game
// (".../numbrina/NAME"), so that a dangling one is ours to remove.
bool LinksIntoADataFolder(const fs::path& link) {
  std::error_code error;
  const fs::path target = fs::read_symlink(link, error);
  return !error && target.is_absolute() && target.parent_path().filename() == "numbrina" &&
         target.filename() == link.filename();
}

// Makes link point at target, replacing whatever link there was in one step
// (a second copy of the game starting at the same time sees either link).
void PlaceLink(const fs::path& target, const fs::path& link) {
  const fs::path temporary =
      link.parent_path() / ("." + link.filename().string() + ".link-" + std::to_string(getpid()));
  std::error_code error;
  fs::remove(temporary, error);
  fs::create_symlink(target, temporary, error);
  if (error) Fail("Cannot create the link", temporary, error);
  fs::rename(temporary, link, error);
  if (error) {
    fs::remove(temporary, error);
    Fail("Cannot create the link", link, error);
  }
}

// Links the data file at target into the folder, unless the user keeps a
// file of that name there or the link is already right.
void LinkDataFile(const fs::path& target, const fs::path& folder) {
  const fs::path link = folder / target.filename();
  std::error_code error;
  const fs::file_status status = fs::symlink_status(link, error);
  if (fs::is_symlink(status)) {
    const fs::path current = fs::read_symlink(link, error);
    if (!error && current == target) return;
  } else if (fs::exists(status)) {
    return;  // the user's own file
  }
  PlaceLink(target, link);
}

void RemoveDanglingLinks(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const fs::path& path = entry->path();
    std::error_code ignored;
    if (fs::is_symlink(entry->symlink_status(ignored)) && !fs::exists(path, ignored) && LinksIntoADataFolder(path)) {
      fs::remove(path, ignored);
      if (ignored) Fail("Cannot remove the old link", path, ignored);
    }
  }
  if (error) Fail("Cannot read the folder", folder, error);
}

}  // namespace

fs::path InstalledDataFolder(const fs::path& program) {
  const fs::path data = program.parent_path().parent_path() / "share" / "numbrina";
  std::error_code error;
  return fs::is_directory(data, error) ? data : fs::path();
}

fs::path UserPlayFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "numbrina";
  if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "numbrina";
  throw Exception("Cannot find the user's folder: HOME is not set to an absolute path");
}

void LinkDataInto(const fs::path& data, const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) Fail("Cannot create the folder", folder, error);
  if (!fs::is_directory(folder, error)) Fail("Cannot use the folder", folder, std::make_error_code(std::errc::not_a_directory));

  const fs::path source = fs::absolute(data, error).lexically_normal();
  if (error) Fail("Cannot read the folder", data, error);
  for (fs::directory_iterator entry(source, error), end; !error && entry != end; entry.increment(error))
    LinkDataFile(entry->path(), folder);
  if (error) Fail("Cannot read the folder", source, error);
  RemoveDanglingLinks(folder);
}

fs::path EnterPlayFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) Fail("Cannot find the program's own file", "/proc/self/exe", error);
  const fs::path data = InstalledDataFolder(program);
  if (data.empty()) {
    fs::path here = fs::current_path(error);
    if (error) Fail("Cannot read the current folder", ".", error);
    return here;
  }
  const fs::path folder = UserPlayFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  LinkDataInto(data, folder);
  fs::current_path(folder, error);
  if (error) Fail("Cannot enter the folder", folder, error);
  return folder;
}
