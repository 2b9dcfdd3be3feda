/*
 * Checks how the game finds its installed data and fills a user's folder with symbolic links to
 * it. Two tests only compute paths, from a program's location or from environment-style values
 * passed as arguments. The others build a small tree of files, call LinkDataInto and then examine
 * the links, their targets and the text read through them. Each test that touches the disk works
 * in its own temporary folder, so none depends on another or on a real home folder.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PlayFolder.h"
#include "SysUtils.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder, removed with everything in it.
class TTempFolder {
 public:
  TTempFolder() {
    // mkdtemp overwrites the six X's in place with a unique suffix, so it needs a writable string,
    // not a literal.
    std::string pattern = (fs::temp_directory_path() / "playfolder-XXXXXX").string();
    Dir = mkdtemp(pattern.data());
  }
  // remove_all deletes symbolic links themselves and does not follow them, so links made by a test
  // cannot lead it outside the folder.
  ~TTempFolder() { fs::remove_all(Dir); }
  const fs::path& Path() const { return Dir; }

 private:
  fs::path Dir;
};

// Makes missing parent folders first. The unnamed stream closes at the end of its statement, so
// the text is on disk before the caller goes on; empty text still creates the file.
void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Follows links, so it shows what the game would read. A missing file or dangling link gives an
// empty string, not an error.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(PlayFolder, AnInstalledProgramHasItsDataInShareBesideItsBinFolder) {
  TTempFolder root;
  WriteText(root.Path() / "prefix/bin/numbrina", "");
  fs::create_directories(root.Path() / "prefix/share/numbrina");
  // Has no bin folder and no share folder beside it, so the answer must be an empty path.
  WriteText(root.Path() / "build/numbrina", "");
  EXPECT_EQ(InstalledDataFolder(root.Path() / "prefix/bin/numbrina"), root.Path() / "prefix/share/numbrina");
  EXPECT_TRUE(InstalledDataFolder(root.Path() / "build/numbrina").empty()) << "a build tree plays where it is started";
}

TEST(PlayFolder, TheUserFolderFollowsXdgDataHomeAndFallsBackToHome) {
  const struct {
    const char *xdg, *home, *folder;
  } cases[] = {
      {"/data", "/home/budi", "/data/numbrina"},
      {nullptr, "/home/budi", "/home/budi/.local/share/numbrina"},
      {"", "/home/budi", "/home/budi/.local/share/numbrina"},
      {"relative/data", "/home/budi", "/home/budi/.local/share/numbrina"},  // a relative value is ignored
      {"/data", nullptr, "/data/numbrina"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UserPlayFolder(c.xdg, c.home), fs::path(c.folder)) << (c.xdg ? c.xdg : "(unset)");
  // The cast gives the list one element type; a bare nullptr beside string literals would not
  // compile. Without the first value, an unset, empty or relative home is an error.
  for (const char* home : {static_cast<const char*>(nullptr), "", "budi"})
    EXPECT_THROW(UserPlayFolder(nullptr, home), Exception) << (home ? home : "(unset)");
}

TEST(PlayFolder, AFirstStartMakesTheFolderAndLinksEveryDataFile) {
  TTempFolder root;
  const fs::path data = root.Path() / "usr/share/numbrina", user = root.Path() / "home/.local/share/numbrina";
  WriteText(data / "SongList.txt", "songs");
  WriteText(data / "Kid.VKT", "kid");
  // A link inside the data folder with a relative target: the user's kid.vkt leads to this link,
  // which leads on to Kid.VKT beside it.
  fs::create_symlink("Kid.VKT", data / "kid.vkt");

  LinkDataInto(data, user);

  for (const char* name : {"SongList.txt", "Kid.VKT", "kid.vkt"}) {
    // symlink_status looks at the link, not its target. The assertion ends the test here because
    // read_symlink throws on anything that is not a link.
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(user / name))) << name;
    EXPECT_EQ(fs::read_symlink(user / name), data / name) << "linked by absolute path";
  }
  EXPECT_EQ(ReadText(user / "kid.vkt"), "kid");
  EXPECT_EQ(std::distance(fs::directory_iterator(user), {}), 3) << "nothing else is left in the folder";
}

TEST(PlayFolder, AMovedOrUpgradedInstallRelinksAndKeepsTheUsersFiles) {
  TTempFolder root;
  const fs::path old = root.Path() / "old/share/numbrina", now = root.Path() / "new/share/numbrina",
                 user = root.Path() / "user";
  WriteText(old / "Logo.jpg", "old logo");
  WriteText(old / "Gone.jpg", "no longer shipped");
  LinkDataInto(old, user);
  WriteText(user / "KIDKB.DAT", "scores");
  WriteText(user / "LOG.txt", "log");
  fs::create_symlink(root.Path() / "elsewhere/notes.txt", user / "notes.txt");  // the user's own dangling link
  // Leaves the links to Logo.jpg and Gone.jpg dangling, so the second call must cope with links
  // whose targets have vanished.
  fs::remove_all(root.Path() / "old");
  WriteText(now / "Logo.jpg", "new logo");
  WriteText(now / "BedRoom.jpg", "room");
  WriteText(now / "LOG.txt", "a data file of the user's name");

  LinkDataInto(now, user);

  EXPECT_EQ(fs::read_symlink(user / "Logo.jpg"), now / "Logo.jpg");
  EXPECT_EQ(ReadText(user / "BedRoom.jpg"), "room");
  // Plain exists(path) follows links and would be false for a dangling one too, so only
  // symlink_status proves that the link itself is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(user / "Gone.jpg"))) << "a link to a file no longer shipped goes";
  EXPECT_EQ(ReadText(user / "KIDKB.DAT"), "scores");
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(user / "LOG.txt")));
  EXPECT_EQ(ReadText(user / "LOG.txt"), "log");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(user / "notes.txt"))) << "links of the user's own stay";
  LinkDataInto(now, user);  // a second start changes nothing
  EXPECT_EQ(fs::read_symlink(user / "Logo.jpg"), now / "Logo.jpg");
}

TEST(PlayFolder, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
  TTempFolder root;
  WriteText(root.Path() / "data/Logo.jpg", "logo");
  // A regular file cannot have folders below it, so creating the path fails for root as well, whom
  // permission bits would not stop.
  WriteText(root.Path() / "home", "a file where the home folder should be");
  const fs::path user = root.Path() / "home/.local/share/numbrina";
  try {
    LinkDataInto(root.Path() / "data", user);
    FAIL() << "no error";
  } catch (const Exception& error) {
    // Only the start of the message is compared, since the reason after the colon is left open.
    EXPECT_NE(error.Message().find("Cannot create the folder " + user.string() + ": "), std::string::npos)
        << error.Message();
  }
  WriteText(root.Path() / "user", "a file where the game's folder should be");
  EXPECT_THROW(LinkDataInto(root.Path() / "data", root.Path() / "user"), Exception);
}
