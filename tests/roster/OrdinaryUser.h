#pragma once
// For tests of permissions.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>

// Runs a block as an ordinary user when the tests run as root, whom no
// permission bit stops; the folder is handed to that user.
class TOrdinaryUser {
 public:
  explicit TOrdinaryUser(const std::filesystem::path& folder) : Root(::geteuid() == 0) {
    if (!Root) return;
    EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(::setegid(kNobody), 0);
    EXPECT_EQ(::seteuid(kNobody), 0);
  }
  ~TOrdinaryUser() {
    if (!Root) return;
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
  }

 private:
  static constexpr uid_t kNobody = 65534;
  bool Root;
};
