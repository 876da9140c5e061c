#pragma once
// Makes a folder sit on a filesystem with no room left, for the process that asks and its
// children only: a small tmpfs mounted over the folder in a mount namespace of the process's own
// (a user namespace too when the process may not mount), holding the folder's files as they
// were, and filled to the last byte. Where no namespace can be made, a file size limit of 0 for
// the process stands in (writes then fail with EFBIG instead of ENOSPC).
//
// Construct it only in a process made for the purpose (tests/support/child_process.h): it
// changes the process's mounts or limits for good.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tessera_test {

class FullFilesystem {
 public:
  explicit FullFilesystem(const std::string& dir) : dir_(dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      files.emplace_back(e.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    if (!enterMountNamespace() || mount("tessera-full", dir.c_str(), "tmpfs", 0, "size=2m,mode=0755") != 0) {
      useSizeLimit();
      return;
    }
    for (const auto& [name, bytes] : files) {
      std::ofstream out(dir + "/" + name, std::ios::binary);
      out << bytes;
      if (!out.flush()) {
        why_ = "cannot put " + name + " back";
        return;
      }
    }
    fill();
  }

  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  bool limited() const { return limited_; }

  // Frees the room again.
  void makeRoom() {
    if (limited_) {
      rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
      getrlimit(RLIMIT_FSIZE, &unlimited);
      unlimited.rlim_cur = unlimited.rlim_max;
      setrlimit(RLIMIT_FSIZE, &unlimited);
    } else {
      std::remove((dir_ + "/filler").c_str());
    }
  }

 private:
  static bool writeFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
  }

  static bool enterMountNamespace() {
    if (unshare(CLONE_NEWNS) != 0) {
      const uid_t uid = getuid();
      const gid_t gid = getgid();
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
      writeFile("/proc/self/setgroups", "deny");
      if (!writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
          !writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
        return false;
    }
    // Nothing mounted here may reach the test's own namespace.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }

  void fill() {
    const int fd = ::open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
      why_ = "cannot create the filler";
      return;
    }
    const std::string block(65536, 'f');
    for (size_t size : {size_t(65536), size_t(4096), size_t(1)})
      while (::write(fd, block.data(), size) == ssize_t(size)) {
      }
    if (errno != ENOSPC) why_ = std::string("filling stopped with ") + std::strerror(errno);
    ::close(fd);
  }

  void useSizeLimit() {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) why_ = "neither a mount namespace nor a file size limit";
    limited_ = true;
  }

  std::string dir_;
  std::string why_;
  bool limited_ = false;
};

}  // namespace tessera_test
