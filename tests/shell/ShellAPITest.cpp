/*
 * Runs ShellExecute against a scripted xdg-open placed first on PATH and checks what reached that
 * script. The fixture writes the script, which stores its arguments and surroundings in files and
 * creates the marker "done" last. OpenAndRecord clears the marker, opens an address, waits for the
 * marker and reads the arguments back; Facts reads the remaining records, so it is called only
 * after such an open. The failure cases look at the returned code alone. TearDown puts PATH back
 * and deletes the folder.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ShellAPI.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls every 10 ms because the handler runs as a process of its own. After 5 seconds it gives up
// with false, so a handler that never starts fails the test instead of hanging it.
bool WaitFor(const fs::path& path) {
  for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Processes of ours that have ended and were not waited for.
int ZombieChildren() {
  int zombies = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string stat = ReadFile(entry.path() / "stat");
    // The command name stands in parentheses and may itself hold blanks or a ")", so the fields
    // are counted from the last one: after it come the state and the parent's id.
    const auto close = stat.rfind(')');
    // Entries without a stat file, such as /proc/meminfo, read as empty text and drop out here, as
    // does a process that ended during the walk.
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 1));
    char state = 0;
    long parent = 0;
    fields >> state >> parent;
    if (state == 'Z' && parent == getpid()) ++zombies;
  }
  return zombies;
}

// A folder on PATH with an xdg-open that records its arguments (NUL after
// each), where its standard streams lead, its working folder and whether a
// descriptor of ours reached it.
class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    Folder = fs::temp_directory_path() / ("numbrina-shell-" + std::to_string(getpid()));
    fs::create_directories(Folder / "bin");
    OurDescriptor = open("/dev/null", O_RDONLY);  // inheritable on purpose
    const fs::path script = Folder / "bin" / "xdg-open";
    // The descriptor's number is written into the script, so it must be open by now. $$ stays the
    // script's own id inside $( ), so the links show the script's streams and not the pipe of the
    // substitution.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "log='" << Folder.string() << "'\n"
                          << "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); "
                          << "err=$(readlink /proc/$$/fd/2)\n"
                          << "if [ -e /proc/$$/fd/" << OurDescriptor << " ]; then fd=inherited; else fd=closed; fi\n"
                          << "printf '%s\\0' \"$@\" > \"$log/args\"\n"
                          << "printf '%s\\n' \"$in\" \"$out\" \"$err\" \"$fd\" \"$(pwd -P)\" > \"$log/facts\"\n"
                          << "touch \"$log/done\"\n";
    fs::permissions(script, fs::perms::owner_all);
    OldPath = std::getenv("PATH");
    // In front, the folder hides an installed xdg-open. The old PATH stays behind it because the
    // script needs readlink and touch.
    setenv("PATH", ((Folder / "bin").string() + ":" + OldPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", OldPath.c_str(), 1);
    close(OurDescriptor);
    fs::remove_all(Folder);
  }
  // Opens the address and returns the arguments the handler received.
  std::vector<std::string> OpenAndRecord(const std::string& address, const char* directory = nullptr) {
    // A marker left by an earlier call would end the wait at once and let old records be read.
    fs::remove(Folder / "done");
    // Results above 32 mean success, as in the Windows API.
    EXPECT_GT(ShellExecute(nullptr, "open", address.c_str(), nullptr, directory, SW_SHOWNORMAL), 32);
    EXPECT_TRUE(WaitFor(Folder / "done"));
    std::vector<std::string> args;
    std::istringstream in(ReadFile(Folder / "args"));
    // Splitting at NUL keeps blanks and line breaks inside an argument. The closing NUL adds no
    // empty entry.
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    return args;
  }
  std::vector<std::string> Facts() {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(Folder / "facts"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path Folder;
  std::string OldPath;
  int OurDescriptor = -1;
};

TEST_F(ShellExecuteTest, TheAddressArrivesAsOneUntouchedArgument) {
  const struct { std::string address, received; } cases[] = {
      {"https://numbrina.example.org", "https://numbrina.example.org"},
      {"https://x.org/a b?q=\"x\"&y='z'; rm -rf /", "https://x.org/a b?q=\"x\"&y='z'; rm -rf /"},
      {"$(touch pwned) `id` | cat > out", "$(touch pwned) `id` | cat > out"},
      {"-h", "-h"},
      {"http://kafe.example/caf\xe9", "http://kafe.example/caf\xc3\xa9"},  // Windows-1252 text, UTF-8 outside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // One expected element also proves that blanks did not split the address and that no option
    // was added.
    EXPECT_EQ(OpenAndRecord(c.address), std::vector{c.received});
  }
  // Had a shell read the third address, touch would have left this file in the working folder.
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(ShellExecuteTest, TheHandlerGetsNoStreamsNorDescriptorsOfOursAndIsReaped) {
  OpenAndRecord("https://numbrina.example.org");
  const auto facts = Facts();
  ASSERT_EQ(facts.size(), 5u);
  EXPECT_EQ(facts[0], "/dev/null");
  EXPECT_EQ(facts[1], "/dev/null");
  EXPECT_EQ(facts[2], "/dev/null");
  EXPECT_EQ(facts[3], "closed");
  // Without a directory the handler inherits our working folder; canonical matches pwd -P, which
  // resolves links.
  EXPECT_EQ(facts[4], fs::canonical(fs::current_path()).string());

  bool reaped = false;
  for (auto end = std::chrono::steady_clock::now() + 5s; !reaped && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(20ms);
    reaped = ZombieChildren() == 0;
  }
  EXPECT_TRUE(reaped);
}

TEST_F(ShellExecuteTest, AWorkingFolderIsTheHandlers) {
  fs::create_directories(Folder / "work");
  OpenAndRecord("https://numbrina.example.org", (Folder / "work").c_str());
  ASSERT_EQ(Facts().size(), 5u);
  EXPECT_EQ(Facts()[4], fs::canonical(Folder / "work").string());
}

TEST_F(ShellExecuteTest, FailuresAreReportedOnlyByTheResult) {
  const struct { const char* name; const char* operation; const char* file; const char* parameters; HINSTANCE result; } cases[] = {
      {"other verb", "print", "https://numbrina.example.org", nullptr, SE_ERR_NOASSOC},
      {"parameters", "open", "https://numbrina.example.org", "--new-window", SE_ERR_NOASSOC},
      {"no address", "open", "", nullptr, SE_ERR_FNF},
      {"null address", "open", nullptr, nullptr, SE_ERR_FNF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShellExecute(nullptr, c.operation, c.file, c.parameters, nullptr, SW_SHOWNORMAL), c.result);
  }
  EXPECT_GT(ShellExecute(nullptr, nullptr, "https://numbrina.example.org", "", nullptr, SW_SHOWNORMAL), 32)
      << "no verb means open";
  // The handler must be done with the folder before TearDown removes it.
  ASSERT_TRUE(WaitFor(Folder / "done"));

  // This folder is never created, so the search for xdg-open finds nothing. TearDown restores
  // PATH.
  setenv("PATH", (Folder / "empty").c_str(), 1);
  EXPECT_EQ(ShellExecute(nullptr, "open", "https://numbrina.example.org", nullptr, nullptr, SW_SHOWNORMAL),
            SE_ERR_FNF);
}

}  // namespace
