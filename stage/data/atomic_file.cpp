#include "stage/data/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "stage/data/durable.h"

namespace stage {

namespace {

FileWrite failed(const char* step, int error) {
  FileWrite w;
  w.step = step;
  w.error = error;
  return w;
}

bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write() answers 0 only for a zero-byte request; guard against looping for ever anyway.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

}  // namespace

std::string FileWrite::why() const {
  if (ok) return "";
  return std::string(step) + ": " + std::strerror(error);
}

bool syncFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const int rc = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  // Some filesystems cannot sync a folder; the rename is then as durable as they make it.
  if (rc != 0 && error != EINVAL && error != EROFS) {
    errno = error;
    return false;
  }
  return true;
}

FileWrite writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode) {
  const std::string part = path + ".part";
  // A part left by a crash may carry another mode; a fresh one takes the mode asked for.
  ::unlink(part.c_str());
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return failed("open", errno);
  const char* step = nullptr;
  int error = 0;
  if (!writeAll(fd, bytes)) step = "write", error = errno;
  else if (::fsync(fd) != 0) step = "sync", error = errno;
  // A filesystem may report a failed write only at close.
  if (::close(fd) != 0 && step == nullptr) step = "close", error = errno;
  if (step == nullptr && ::rename(part.c_str(), path.c_str()) != 0) step = "rename", error = errno;
  if (step != nullptr) {
    ::unlink(part.c_str());
    return failed(step, error);
  }
  if (!syncFolderOf(path)) {
    FileWrite w = failed("folder sync", errno);
    w.replaced = true;
    return w;
  }
  announceDurableWrite();
  FileWrite w;
  w.ok = true;
  w.replaced = true;
  return w;
}

}  // namespace stage
