#pragma once
// The app's data directory: made private to the user, and held by one running app at a time.
//
// Two apps writing one directory would each overwrite what the other saved (the last writer
// wins), so the first to start takes a lock on "tessera.lock" in it (flock, held until the
// process ends, so a crash never leaves it taken) and a second start is refused.
#include <string>
#include <sys/types.h>

namespace stage {

// Creates the directory (and missing parents) with mode 0700; an existing one of this user that
// others may enter is narrowed to 0700. True when the directory exists afterwards.
bool createPrivateDirectory(const std::string& path);

class DataDirLock {
 public:
  enum class Result {
    Held,           // this process holds the directory now
    HeldByAnother,  // another process does; holder() is its id when it wrote one
    Unsupported,    // the filesystem cannot lock (or the file cannot be made): run unguarded
  };

  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  Result acquire(const std::string& dir);
  void release();
  pid_t holder() const { return holder_; }

  static constexpr const char* kFileName = "tessera.lock";

 private:
  int fd_ = -1;
  pid_t holder_ = 0;
};

}  // namespace stage
