// The per-user settings file: where it is, and how its lines read.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "SettingsFile.h"
#include "SysUtils.h"

namespace fs = std::filesystem;

// The first argument counts only as an absolute path: "relative" and a null pointer both lead to
// .config under the home folder. With both null the answer is an empty path.
TEST(SettingsFileTest, LivesInTheUsersConfigurationFolder) {
  EXPECT_EQ(UserSettingsFile("/x/conf", "/home/a"), fs::path("/x/conf/numbrina/numbrina.conf"));
  EXPECT_EQ(UserSettingsFile("relative", "/home/a"), fs::path("/home/a/.config/numbrina/numbrina.conf"));
  EXPECT_EQ(UserSettingsFile(nullptr, "/home/a"), fs::path("/home/a/.config/numbrina/numbrina.conf"));
  EXPECT_EQ(UserSettingsFile(nullptr, nullptr), fs::path());
}

TEST(SettingsFileTest, ReadsSettingsSkipsCommentsAndNamesALineThatIsNone) {
  std::string pattern = (fs::temp_directory_path() / "settings-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the writable buffer of a non-const string.
  const fs::path dir = mkdtemp(pattern.data());
  const fs::path file = dir / "numbrina.conf";
  EXPECT_TRUE(ReadSettingsFile(file).empty()) << "no file: no settings";

  // Blanks around names and values and the \r are trimmed, while inner blanks stay. Only the first
  // = splits, so nama keeps "Komputer = 3".
  std::ofstream(file) << "# kelas 5A\n\n  latihan = 1 \r\nkelas=/mnt/kelas 5a\nnama = Komputer = 3\nkosong =\n";
  const TSettings settings = ReadSettingsFile(file);
  EXPECT_EQ(settings, (TSettings{{"latihan", "1"}, {"kelas", "/mnt/kelas 5a"}, {"nama", "Komputer = 3"}, {"kosong", ""}}));

  std::ofstream(file) << "latihan = 1\nlatihan\n";
  try {
    ReadSettingsFile(file);
    ADD_FAILURE() << "a line that is no setting is an error";
  } catch (const Exception& error) {
    EXPECT_NE(error.Message().find("line 2"), std::string::npos) << error.Message();
  }
  fs::remove_all(dir);
}
