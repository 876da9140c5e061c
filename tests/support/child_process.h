#pragma once
// Forked helpers for tests that need a process of their own: a second process holding something
// (a lock, a file) until the test lets go, and a check that must run apart from the test process
// (in its own mount namespace, under a file size limit) and answers what it found wrong.
//
// Header-only so every test folder can use it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tessera_test {

class ChildProcess {
 public:
  // body runs in the child with the write end of a pipe; it calls signalReady(fd) once what it
  // holds is in place, and its return value is the child's exit status.
  explicit ChildProcess(const std::function<int(int readyFd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      _exit(body(fds[1]));
    }
    close(fds[1]);
    ready_ = fds[0];
  }
  ~ChildProcess() { stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  static void signalReady(int fd) {
    const char c = 'r';
    if (write(fd, &c, 1) != 1) _exit(99);
  }

  // Waits (at most timeoutMs) for the child's signal; false when it ended or stayed silent.
  bool waitReady(int timeoutMs = 30000) {
    if (pid_ <= 0 || ready_ < 0) return false;
    pollfd p{ready_, POLLIN, 0};
    char c = 0;
    return poll(&p, 1, timeoutMs) == 1 && read(ready_, &c, 1) == 1;
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    if (ready_ >= 0) close(ready_);
    ready_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int ready_ = -1;
};

// Runs check in a forked child and answers its text ("" when it found nothing wrong); a child
// that dies answers so.
inline std::string runInChild(const std::function<std::string()>& check) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(fds[0]);
    const std::string found = check();
    size_t off = 0;
    while (off < found.size()) {
      const ssize_t n = write(fds[1], found.data() + off, found.size() - off);
      if (n <= 0) _exit(3);
      off += size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (the child ended with status " + std::to_string(status) + ")";
  return out;
}

}  // namespace tessera_test
