#include "ShellAPI.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "Win1252.h"

extern char** environ;

namespace {

constexpr const char* kOpenHandler = "xdg-open";

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

// The spawn attributes of the handler: no blocked signals and SIGPIPE back at
// its default, whatever this process did with them.
class TSpawnAttributes {
 public:
  TSpawnAttributes() {
    posix_spawnattr_init(&Attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&Attr, &none);
    posix_spawnattr_setsigdefault(&Attr, &defaults);
    posix_spawnattr_setflags(&Attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~TSpawnAttributes() { posix_spawnattr_destroy(&Attr); }
  posix_spawnattr_t Attr;
};

// Standard input, output and error on /dev/null, every other descriptor
// closed, and the working folder when one is given.
class TSpawnFiles {
 public:
  explicit TSpawnFiles(const char* directory) {
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&Actions, 3);
    if (!IsEmpty(directory)) posix_spawn_file_actions_addchdir_np(&Actions, directory);
  }
  ~TSpawnFiles() { posix_spawn_file_actions_destroy(&Actions); }
  posix_spawn_file_actions_t Actions;
};

HINSTANCE ResultOfSpawnError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return SE_ERR_FNF;
    case ENOMEM: return SE_ERR_OOM;
    default: return SE_ERR_ACCESSDENIED;
  }
}

}  // namespace

HINSTANCE ShellExecute(HWND, const char* Operation, const char* File, const char* Parameters,
                       const char* Directory, int) {
  if (!IsEmpty(Operation) && std::strcmp(Operation, "open") != 0) return SE_ERR_NOASSOC;
  if (!IsEmpty(Parameters)) return SE_ERR_NOASSOC;
  if (IsEmpty(File)) return SE_ERR_FNF;

  const std::string address = Win1252ToUtf8(File);
  char* argv[] = {const_cast<char*>(kOpenHandler), const_cast<char*>(address.c_str()), nullptr};
  TSpawnAttributes attributes;
  TSpawnFiles files(Directory);
  pid_t child = 0;
  const int error = posix_spawnp(&child, kOpenHandler, &files.Actions, &attributes.Attr, argv, environ);
  if (error != 0) return ResultOfSpawnError(error);

  // The handler may run as long as it likes; a detached thread collects its exit.
  std::thread([child] {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return SHELL_EXECUTE_STARTED;
}
