/*
 * Makes a directory that only its owner may enter, and lets one process at a time claim it through
 * an flock on a file inside. The lock lives in the open descriptor kept in fd_, so closing that
 * descriptor gives it up. acquire() does not create the directory: if it is missing, the open
 * fails and the answer is Unsupported, so createPrivateDirectory() comes first.
 */
#include "stage/data/data_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "util/log.h"

namespace stage {

namespace {
constexpr const char* kTag = "data-dir";
}

bool createPrivateDirectory(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const std::filesystem::path p(path);
  // ec is not read: if a parent could not be made, the mkdir below fails and logs why.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    TLOGW(kTag, "cannot create %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  // mkdir also answers EEXIST for a plain file, so stat decides.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    TLOGW(kTag, "%s is not a directory", path.c_str());
    return false;
  }
  // The device id, the log and the saves are this user's alone.
  if (st.st_uid == ::getuid() && (st.st_mode & 077) != 0) {
    // The mask only takes bits away: 0755 becomes 0700, 0550 becomes 0500. A failed chmod is
    // logged, and the result is still true.
    if (::chmod(path.c_str(), st.st_mode & 0700) == 0)
      TLOGI(kTag, "%s was open to others; now it is private", path.c_str());
    else
      TLOGW(kTag, "cannot make %s private: %s", path.c_str(), std::strerror(errno));
  }
  return true;
}

DataDirLock::~DataDirLock() { release(); }

void DataDirLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

DataDirLock::Result DataDirLock::acquire(const std::string& dir) {
  // flock belongs to the open file, so an earlier lock of this same object would refuse the new
  // one.
  release();
  holder_ = 0;
  const std::string path = dir + "/" + kFileName;
  // Close-on-exec: a browser the app starts must not keep the directory taken after the app ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    TLOGW(kTag, "cannot open %s: %s; running without the guard against a second start", path.c_str(),
          std::strerror(errno));
    return Result::Unsupported;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    if (why == EWOULDBLOCK) {
      // Zeroed and read one byte short, so strtol always meets a terminator; an empty file leaves
      // holder_ at 0.
      char text[32] = {};
      const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
      if (n > 0) holder_ = pid_t(std::strtol(text, nullptr, 10));
      ::close(fd);
      return Result::HeldByAnother;
    }
    ::close(fd);
    TLOGW(kTag, "cannot lock %s: %s; running without the guard against a second start", path.c_str(),
          std::strerror(why));
    return Result::Unsupported;
  }
  // The holder's id, for the message of a second start; the lock itself is what counts.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied only once the lock is won; O_TRUNC at open would let a refused start wipe the holder's
  // id.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size()))
    TLOGW(kTag, "cannot note this process in %s", path.c_str());
  fd_ = fd;
  return Result::Held;
}

}  // namespace stage
