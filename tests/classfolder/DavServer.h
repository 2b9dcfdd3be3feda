#pragma once
// The tests' WebDAV server (dav_server.py: Apache started unprivileged on
// 127.0.0.1 in a folder of its own), run as a child process.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

class TDavServer {
 public:
  static constexpr const char* DeviceAccount = "perangkat-5a:sandi-perangkat";
  static constexpr const char* TeacherAccount = "guru-5a:sandi-guru";

  // kind: "apache" or "nginx".
  static bool Available(const std::string& kind = "apache") {
    return std::filesystem::exists(kind == "apache" ? "/usr/sbin/apache2" : "/usr/sbin/nginx");
  }

  // The server's files in folder (kept when there); port 0: a free one.
  explicit TDavServer(std::filesystem::path folder, int port = 0, std::string kind = "apache")
      : Folder(std::move(folder)), Kind(std::move(kind)) {
    Start(port);
  }
  ~TDavServer() { Stop(); }
  TDavServer(const TDavServer&) = delete;
  TDavServer& operator=(const TDavServer&) = delete;

  void Start(int port) {
    int input[2], output[2];
    if (::pipe(input) != 0 || ::pipe(output) != 0) throw std::runtime_error("pipe");
    Child = ::fork();
    if (Child == 0) {
      ::dup2(input[0], 0);
      ::dup2(output[1], 1);
      ::close(input[1]);
      ::close(output[0]);
      const std::string portText = std::to_string(port);
      ::execl("/usr/bin/python3", "python3", NUMBRINA_DAV_SERVER, "--dir", Folder.c_str(), "--server", Kind.c_str(),
              "--port", port != 0 ? portText.c_str() : "0", nullptr);
      ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    Input = input[1];
    // The script says "ready PORT" once the server answers, or ends.
    std::FILE* lines = ::fdopen(output[0], "r");
    char line[128] = "";
    const bool ready = std::fgets(line, sizeof line, lines) != nullptr && std::sscanf(line, "ready %d", &Port) == 1;
    std::fclose(lines);
    if (!ready) {
      Stop();
      throw std::runtime_error("the WebDAV server did not start");
    }
  }

  // Ends the server and waits for it.
  void Stop() {
    if (Child <= 0) return;
    ::close(Input);
    ::kill(Child, SIGTERM);
    int status = 0;
    ::waitpid(Child, &status, 0);
    Child = -1;
  }

  int Port = 0;
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port) + "/kelas/5a/"; }
  // The class folder's files on the server's disk.
  std::filesystem::path ClassFolder() const { return Folder / "www" / "kelas" / "5a"; }

 private:
  std::filesystem::path Folder;
  std::string Kind;
  pid_t Child = -1;
  int Input = -1;
};
