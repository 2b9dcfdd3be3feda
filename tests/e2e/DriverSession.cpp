// The driver on pipes: the test writes commands to its standard input and
// reads its lines back as they come.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "E2eSupport.h"

// Handed to the spawned driver, which so inherits the test's environment.
extern char** environ;

namespace e2e {
namespace {

using TClock = std::chrono::steady_clock;

// Setting the descriptor to -1 makes a second call harmless, so Finish() and the destructor can
// both close the input.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Waits for the child until the deadline and kills it then: its exit
// status, or -1 when it was killed or ended by a signal.
int Reap(pid_t pid, TClock::time_point deadline) {
  for (;;) {
    int status = 0;
    // With WNOHANG the call returns 0 at once while the child runs, which leaves the loop free to
    // watch the deadline.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    // After the kill a blocking wait collects the child, so that no zombie is left behind.
    if (TClock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

// Starts the driver with its input and output on two pipes. Its errors go to a file, so they can
// be read at any time and cannot fill a pipe that nobody empties.
TDriverSession::TDriverSession(const TGameFolder& folder, const std::vector<std::string>& options) : ErrorFile(folder.File("stderr.txt")) {
  // A driver that dies must fail the test through a failed write, not end it.
  ::signal(SIGPIPE, SIG_IGN);
  int toDriver[2], fromDriver[2];
  // The pipe ends close by themselves when the driver's program starts; only the copies made as
  // its standard input and output stay open. Otherwise the driver would hold the write end of its
  // own input and never see it end.
  if (::pipe2(toDriver, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  if (::pipe2(fromDriver, O_CLOEXEC) != 0) {
    ::close(toDriver[0]);
    ::close(toDriver[1]);
    throw std::runtime_error("cannot make a pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toDriver[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromDriver[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string program = NUMBRINA_DRIVER;
  const std::string dir = folder.Path().string();
  // These pointers lead into program, dir and options, which must stay alive until the spawn has
  // returned.
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--dir"),
                             const_cast<char*>(dir.c_str())};
  for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
  argv.push_back(nullptr);
  // The error comes back as the result and not through errno.
  const int error = ::posix_spawn(&Pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toDriver[0]);
  ::close(fromDriver[1]);
  // Only the test's ends are kept. With the driver's write end closed here, reading reports the
  // end of the output once the driver is gone.
  Input = toDriver[1];
  Output = fromDriver[0];
  // The destructor does not run when a constructor throws, so the pipes are closed here.
  if (error != 0) {
    Pid = -1;
    CloseFd(Input);
    CloseFd(Output);
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
  }
}

TDriverSession::~TDriverSession() {
  // Closing the input ends the script, and the driver then has a second to leave before it is
  // killed. After Finish() Pid is -1 and there is nothing to wait for.
  CloseFd(Input);
  CloseFd(Output);
  if (Pid > 0) Reap(Pid, TClock::now() + std::chrono::seconds(1));
}

void TDriverSession::Send(const std::string& commands) {
  std::string text = commands;
  if (text.empty() || text.back() != '\n') text += '\n';
  std::size_t sent = 0;
  while (sent < text.size()) {
    // A pipe may take only part of the text, so the loop goes on from what was sent.
    const ssize_t n = ::write(Input, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    // With SIGPIPE ignored, a driver that has gone shows up here as a failed write.
    if (n <= 0) throw std::runtime_error("the driver takes no more commands: " + Errors());
    sent += static_cast<std::size_t>(n);
  }
}

std::string TDriverSession::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = TClock::now() + timeout;
  for (;;) {
    // One read can bring several lines or half of one. Lines already buffered are handed out
    // before the pipe is asked again.
    const std::size_t end = Pending.find('\n');
    if (end != std::string::npos) {
      std::string line = Pending.substr(0, end);
      Pending.erase(0, end + 1);
      // Box lines are set aside and the search goes on under the same deadline.
      if (line.rfind("box: ", 0) == 0) {
        FBoxes.push_back(line.substr(5));
        continue;
      }
      return line;
    }
    const auto now = TClock::now();
    if (now >= deadline) throw std::runtime_error("no line from the driver in time");
    // Rounded up, so that 0.4 ms left waits 1 ms instead of polling with 0 in a tight loop.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    pollfd ready{Output, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) continue;  // the deadline is checked above
    char chunk[4096];
    const ssize_t n = ::read(Output, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the driver ended: " + Errors());
    Pending.append(chunk, static_cast<std::size_t>(n));
  }
}

TJsonValue TDriverSession::State() {
  // Boxes printed before the state line land in FBoxes while ReadLine() looks for it.
  Send("state");
  return TJsonValue::Parse(ReadLine());
}

int TDriverSession::Finish(std::chrono::milliseconds timeout) {
  CloseFd(Input);
  if (Pid <= 0) return -1;
  const int status = Reap(Pid, TClock::now() + timeout);
  // The child has been collected, so its number must not be waited for or killed again; another
  // Finish() returns -1.
  Pid = -1;
  return status;
}

std::string TDriverSession::Errors() const {
  std::ifstream in(ErrorFile, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace e2e
