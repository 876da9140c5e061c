#include "framework/file_rd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/settings.h"
#include "stage/data/atomic_file.h"
#include "stage/data/file_utils.h"
#include "util/log.h"

namespace {

constexpr const char* kTag = "CFileRD";
constexpr int kHeaderSize = 4;
constexpr int kMarkerSize = 8;
constexpr int kEndSize = 4;

std::string resolvePath(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return stage::FileUtils::instance().writableDir() + name;
}

unsigned char keyByteSetting() { return static_cast<unsigned char>(platform::settings().recordKeyByte & 0xFF); }

}  // namespace

// What every CFileRD on one path shares: the temporary file (their writes take turns), the
// sequence of the record on file (a record never replaces one handed in after it, whichever
// object wrote it), and the newest record queued but not yet on file, which every reader of the
// path is given instead of the file, so a screen opened right after another one queued its
// save reads that save.
struct CFileRD::Shared {
  std::mutex fileLock;  // held while the temporary file is written and renamed

  std::mutex lock;  // guards the fields below; never held while waiting for another lock
  std::condition_variable settled;  // notified when the queued record is gone
  uint64_t onFile = 0;
  bool hasQueued = false;
  uint64_t queuedSequence = 0;
  std::string queued;
};

namespace {

struct Registry {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<CFileRD::Shared>> states;
};

// Never destroyed: files owned by singletons write their last record during exit.
Registry& registry() {
  static auto* r = new Registry();
  return *r;
}

CFileRD::Shared& sharedOf(const std::string& path) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.lock);
  auto& slot = r.states[path];
  if (!slot) slot = std::make_unique<CFileRD::Shared>();
  return *slot;
}

// One order for the records of every object, so objects on the same path agree on the newest.
std::atomic<uint64_t> g_nextSequence{1};

bool readAt(int fd, char* out, size_t size, off_t offset) {
  while (size > 0) {
    ssize_t n = ::pread(fd, out, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    out += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

int32_t readLength(const char* p) {
  uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(p[0])) |
               static_cast<uint32_t>(static_cast<unsigned char>(p[1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(p[2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(p[3])) << 24;
  return static_cast<int32_t>(v);
}

struct RecordPlace {
  int32_t length = 0;
  off_t payloadOffset = 0;
  bool scrambled = false;
};

// Finds the complete record in an open file; false when there is none.
bool locateRecord(int fd, RecordPlace& place) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  const off_t size = st.st_size;
  char header[kHeaderSize + kMarkerSize];
  if (size < kHeaderSize + kEndSize || !readAt(fd, header, kHeaderSize, 0)) return false;
  const int32_t n = readLength(header);
  // The length is taken on trust only when the file really holds that much.
  if (n <= 0) return false;
  bool scrambled = false;
  if (size >= kHeaderSize + kMarkerSize && readAt(fd, header + kHeaderSize, kMarkerSize, kHeaderSize)) {
    scrambled = std::memcmp(header + kHeaderSize, CFileRD::kMarker, 7) == 0;
  }
  const off_t payloadOffset = kHeaderSize + (scrambled ? kMarkerSize : 0);
  if (static_cast<off_t>(n) > size - payloadOffset - kEndSize) return false;
  char end[kEndSize];
  if (!readAt(fd, end, kEndSize, payloadOffset + n)) return false;
  if (std::memcmp(end, CFileRD::kEndMark, kEndSize) != 0) return false;
  place.length = n;
  place.payloadOffset = payloadOffset;
  place.scrambled = scrambled;
  return true;
}

}  // namespace

CFileRD::CFileRD(const std::string& name)
    : path_(resolvePath(name)), key_(keyByteSetting()), shared_(sharedOf(path_)) {
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    TLOGW(kTag, "cannot open or create %s: %s", path_.c_str(), std::strerror(errno));
    return;
  }
  ::close(fd);
}

CFileRD::~CFileRD() {
  stopWriter();
  Flush();
}

bool CFileRD::Read(void** buffer, int* length) {
  if (buffer == nullptr || length == nullptr) return false;
  *buffer = nullptr;
  *length = 0;
  std::string payload;
  if (!Read(payload)) return false;
  char* out = static_cast<char*>(std::malloc(payload.size() + 1));
  if (out == nullptr) return false;
  std::memcpy(out, payload.data(), payload.size());
  out[payload.size()] = '\0';
  *buffer = out;
  *length = static_cast<int>(payload.size());
  return true;
}

bool CFileRD::Read(std::string& out) {
  std::lock_guard<std::mutex> lock(recordLock_);
  {
    std::lock_guard<std::mutex> sharedLock(shared_.lock);
    if (shared_.hasQueued) {
      if (shared_.queued.empty()) return false;
      out = shared_.queued;
      return true;
    }
  }
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  RecordPlace place;
  bool ok = locateRecord(fd, place);
  std::string payload;
  if (ok) {
    payload.resize(static_cast<size_t>(place.length));
    ok = readAt(fd, payload.data(), payload.size(), place.payloadOffset);
  }
  ::close(fd);
  if (!ok) return false;
  if (place.scrambled) {
    const unsigned char key = key_;
    for (char& c : payload) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  }
  out.swap(payload);
  return true;
}

void CFileRD::ReleaseBuff(void** buffer) {
  if (buffer == nullptr) return;
  std::free(*buffer);
  *buffer = nullptr;
}

bool CFileRD::getConfigLength(int& length) {
  std::lock_guard<std::mutex> lock(recordLock_);
  length = 0;
  {
    std::lock_guard<std::mutex> sharedLock(shared_.lock);
    if (shared_.hasQueued) {
      length = static_cast<int>(shared_.queued.size());
      return length > 0;
    }
  }
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  RecordPlace place;
  bool ok = locateRecord(fd, place);
  ::close(fd);
  if (ok) length = place.length;
  return ok;
}

bool CFileRD::Write(const void* data, int length, bool scramble) {
  return writeRecord(g_nextSequence.fetch_add(1), static_cast<const char*>(data), length, scramble);
}

bool CFileRD::writeRecord(uint64_t sequence, const char* data, int length, bool scramble) {
  if (length < 0 || (length > 0 && data == nullptr)) return false;
  std::lock_guard<std::mutex> lock(recordLock_);

  std::string record;
  record.reserve(static_cast<size_t>(kHeaderSize + kMarkerSize + length + kEndSize));
  const uint32_t n = static_cast<uint32_t>(length);
  for (int i = 0; i < 4; ++i) record.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  if (scramble) {
    record.append(kMarker, kMarkerSize);
    const unsigned char key = key_;
    for (int i = 0; i < length; ++i)
      record.push_back(static_cast<char>(static_cast<unsigned char>(data[i]) ^ key));
  } else {
    record.append(data, static_cast<size_t>(length));
  }
  record.append(kEndMark, kEndSize);

  std::lock_guard<std::mutex> fileLock(shared_.fileLock);
  {
    // A record handed in after this one is on file already.
    std::lock_guard<std::mutex> sharedLock(shared_.lock);
    if (sequence < shared_.onFile) return true;
  }
  const stage::FileWrite w = stage::writeFileAtomically(path_, record);
  if (!w.replaced) {
    TLOGW(kTag, "%s of %s failed: %s", w.step, path_.c_str(), std::strerror(w.error));
    forgetQueued(sequence);
    return false;
  }
  {
    std::lock_guard<std::mutex> sharedLock(shared_.lock);
    shared_.onFile = sequence;
  }
  forgetQueued(sequence);
  writeCount_.fetch_add(1);
  if (!w.ok) {
    TLOGW(kTag, "sync of the folder of %s failed: %s", path_.c_str(), std::strerror(w.error));
    return false;
  }
  return true;
}

void CFileRD::Write_v2(const void* data, int length, bool scramble) {
  if (length < 0 || (length > 0 && data == nullptr)) return;
  const uint64_t sequence = g_nextSequence.fetch_add(1);
  {
    std::lock_guard<std::mutex> sharedLock(shared_.lock);
    if (sequence > shared_.queuedSequence && sequence > shared_.onFile) {
      shared_.queued.assign(static_cast<const char*>(data), static_cast<size_t>(length));
      shared_.queuedSequence = sequence;
      shared_.hasQueued = true;
    }
  }
  std::lock_guard<std::mutex> lock(queueLock_);
  if (!running_) {
    running_ = true;
    writer_ = std::thread(&CFileRD::writerLoop, this);
  }
  pending_.assign(static_cast<const char*>(data), static_cast<const char*>(data) + length);
  pendingLength_ = length;
  pendingScramble_ = scramble;
  pendingSequence_ = sequence;
  hasPending_ = true;
  queueCv_.notify_all();
}

bool CFileRD::Remove(const std::string& name) {
  const std::string path = resolvePath(name);
  Shared& shared = sharedOf(path);
  std::lock_guard<std::mutex> fileLock(shared.fileLock);
  const uint64_t sequence = g_nextSequence.fetch_add(1);
  {
    // Records handed in before the removal are dropped, queued or not yet queued.
    std::lock_guard<std::mutex> sharedLock(shared.lock);
    shared.onFile = sequence;
    shared.hasQueued = false;
    shared.queued.clear();
    shared.queuedSequence = std::max(shared.queuedSequence, sequence);
  }
  shared.settled.notify_all();
  if (::unlink(path.c_str()) == 0) return true;
  const bool absent = errno == ENOENT;
  if (!absent) TLOGW(kTag, "cannot remove %s: %s", path.c_str(), std::strerror(errno));
  return absent;
}

void CFileRD::forgetQueued(uint64_t sequence) {
  // Once a record has landed, or its write has failed and it will never land, the file holds
  // the newest state a reader can be given; a record queued later stays.
  {
    std::lock_guard<std::mutex> sharedLock(shared_.lock);
    if (!shared_.hasQueued || shared_.queuedSequence > sequence) return;
    shared_.hasQueued = false;
    shared_.queued.clear();
  }
  shared_.settled.notify_all();
}

bool CFileRD::WaitForQueued(std::chrono::milliseconds limit) {
  std::vector<Shared*> paths;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.lock);
    for (auto& entry : r.states) paths.push_back(entry.second.get());
  }
  // A record stays queued on its path until it is on file or its write has failed.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (Shared* shared : paths) {
    std::unique_lock<std::mutex> lock(shared->lock);
    if (!shared->settled.wait_until(lock, deadline, [shared] { return !shared->hasQueued; })) return false;
  }
  return true;
}

void CFileRD::writerLoop() {
  std::vector<char> record;  // the writer's own copy: Write_v2 never touches it
  std::unique_lock<std::mutex> lock(queueLock_);
  while (running_) {
    if (!hasPending_) {
      // Sleeps until a record is queued or the object goes away; an idle file costs nothing.
      queueCv_.wait(lock, [this] { return !running_ || hasPending_; });
      continue;
    }
    record.swap(pending_);
    const int length = pendingLength_;
    const bool scramble = pendingScramble_;
    const uint64_t sequence = pendingSequence_;
    hasPending_ = false;
    writing_ = true;
    lock.unlock();
    bool ok = writeRecord(sequence, record.data(), length, scramble);
    lastQueuedWriteFailed_.store(!ok);
    lock.lock();
    writing_ = false;
    queueCv_.notify_all();
  }
}

bool CFileRD::Flush() {
  std::vector<char> record;
  int length = 0;
  bool scramble = false;
  uint64_t sequence = 0;
  {
    std::unique_lock<std::mutex> lock(queueLock_);
    if (!hasPending_) {
      // Wait out a write in progress so that the newest record is on file when we return.
      queueCv_.wait(lock, [this] { return !writing_; });
      return !lastQueuedWriteFailed_.load();
    }
    record.swap(pending_);
    length = pendingLength_;
    scramble = pendingScramble_;
    sequence = pendingSequence_;
    hasPending_ = false;
  }
  bool ok = writeRecord(sequence, record.data(), length, scramble);
  lastQueuedWriteFailed_.store(!ok);
  return ok;
}

void CFileRD::stopWriter() {
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    if (!running_) return;
    running_ = false;
  }
  queueCv_.notify_all();
  if (writer_.joinable()) writer_.join();
}
