#pragma once
// tessera in a real window on a private Xvfb display of its own, driven through a pipe; for the
// tests of what only a window does.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace windowtest {

inline std::string binary() { return std::string(TESSERA_BINARY_DIR) + "/tessera"; }

inline bool onPath(const char* program) {
  std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Waits for the child to end; -1 when it is still running after timeoutMs (it is then killed).
inline int waitExit(pid_t pid, int timeoutMs, int* rawStatus = nullptr) {
  int status = 0;
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (rawStatus) *rawStatus = status;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// An X server of our own on a display number it picks itself. It keeps its state (resources set
// with xrdb) when its last client leaves.
class PrivateDisplay {
 public:
  explicit PrivateDisplay(const std::string& screen = "800x1400x24") {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~PrivateDisplay() { stop(); }
  const std::string& name() const { return name_; }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// What a shell command printed on the display, e.g. xprop's answer.
inline std::string onDisplay(const std::string& display, const std::string& command) {
  const std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(full.c_str(), "r")) {
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A window manager on that display (openbox), so that windows get frames, places and full screen
// as on a desktop. Ready once it names itself on the root window.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display) : display_(display) {
    pid_ = fork();
    if (pid_ == 0) {
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      setenv("DISPLAY", display.c_str(), 1);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int waited = 0; waited < 20000; waited += 50) {
      if (onDisplay(display, "xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) {
        ready_ = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }

 private:
  std::string display_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

// tessera in a window on that display, reading its script from a pipe.
class WindowApp {
 public:
  // dataDir: the app's data folder, kept afterwards (a fresh one, removed at the end, when empty).
  explicit WindowApp(const std::string& display, const std::string& dataDir = "",
                     const std::vector<std::string>& options = {}) {
    char dir[] = "/tmp/tessera-window-XXXXXX";
    if (!mkdtemp(dir)) return;
    dir_ = dir;
    const std::string data = dataDir.empty() ? dir_ + "/data" : dataDir;
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;  // (not inherited by later apps)
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int err = open((dir_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      close(in[1]);
      close(out[0]);
      setenv("DISPLAY", display.c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::vector<std::string> args = {binary(), "--script", "-", "--data-dir", data};
      args.insert(args.end(), options.begin(), options.end());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toApp_ = in[1];
    fromApp_ = out[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~WindowApp() {
    if (pid_ > 0) waitExit(pid_, 0);
    if (toApp_ >= 0) close(toApp_);
    if (fromApp_ >= 0) close(fromApp_);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  pid_t pid() const { return pid_; }
  void send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(toApp_, text.data(), text.size()), ssize_t(text.size()));
  }
  // The next answer line; empty when none came within the time.
  std::string answer(int timeoutMs = 20000) {
    std::string line;
    pollfd p{fromApp_, POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, timeoutMs) > 0 && read(fromApp_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }
  // The exit status, once it ended (-1 when it had to be killed after timeoutMs).
  int end(int timeoutMs) {
    const int status = waitExit(pid_, timeoutMs);
    pid_ = -1;
    return status;
  }
  std::string errors() const {
    std::ifstream in(dir_ + "/stderr");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int toApp_ = -1;
  int fromApp_ = -1;
};

}  // namespace windowtest
