#pragma once
// A file in the writable directory holding one self-checking record:
//
//   offset 0        4 bytes  payload length N, signed 32-bit little-endian
//   offset 4        8 bytes  optional marker "encrypt\0": the payload is XORed with the key byte
//   offset 4 or 12  N bytes  payload
//   then            4 bytes  end mark "over"
//
// Bytes after the end mark are ignored. A record is replaced as a whole: it is written to a
// temporary file beside the real one, synced, and renamed over it, so a crash or power loss at any
// moment leaves either the old record or the new one, never a broken one.
//
// Write() writes at once; Write_v2() queues a copy for the file's writer thread (started by the
// first queued write) and returns at once; records queued faster than they are written collapse
// into the newest. Whatever order calls arrive in from different threads, a record never replaces
// one that was handed in after it. Every object on the same file reads the newest record written
// or queued by any of them, even before it has landed. Destroying the object writes a record
// still queued.
//
// Locks: the record lock (reads and writes of the file) and the queue lock (the pending record);
// no thread holds both. Beside them, per path, the file lock (the temporary file and its rename)
// and the shared lock (the newest queued record of the path), each taken last and held briefly.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CFileRD {
 public:
  // name is relative to the engine's writable directory (an absolute path is used as it is).
  // The file is created, empty, when absent. The scramble key byte is the setting
  // "record_key_byte" (platform/settings.h) in force now.
  explicit CFileRD(const std::string& name);
  ~CFileRD();
  CFileRD(const CFileRD&) = delete;
  CFileRD& operator=(const CFileRD&) = delete;

  // True when a complete record was read: *buffer then holds the payload plus a NUL (the caller
  // frees it with ReleaseBuff) and *length its size. A missing, short or damaged record, or one
  // that announces a length the file cannot hold, is no record: false, *buffer null, *length 0.
  bool Read(void** buffer, int* length);
  // Reads the payload into out.
  bool Read(std::string& out);
  static void ReleaseBuff(void** buffer);

  // Replaces the record on file now; true once it is safely on the device. On any failure the
  // previous record stays as it was and the answer is false.
  bool Write(const void* data, int length, bool scramble = false);
  // Queues the record for the writer thread (replacing one still queued) and returns at once.
  void Write_v2(const void* data, int length, bool scramble = false);
  // Writes a queued record now, or waits for the one being written; true when nothing queued
  // was lost.
  bool Flush();

  // Deletes the file and every record queued for it by any object, so no reader of the path
  // finds a record until a new one is handed in; true when the file is gone.
  static bool Remove(const std::string& name);

  // Waits until every record queued by any object on any path has landed on file or failed to,
  // so that another process reading the files sees what this one last handed in; false when one
  // is still queued after `limit`.
  static bool WaitForQueued(std::chrono::milliseconds limit);

  // The payload length of the complete record on file, 0 when there is none; true when there is.
  bool getConfigLength(int& length);

  // The file's full path.
  const std::string& path() const { return path_; }
  // How many records this object has put on file (queued ones that collapsed count once).
  int writeCount() const { return writeCount_.load(); }

  // The scramble marker and the end mark.
  static constexpr char kMarker[8] = {'e', 'n', 'c', 'r', 'y', 'p', 't', '\0'};
  static constexpr char kEndMark[4] = {'o', 'v', 'e', 'r'};

  struct Shared;  // what the objects on one path share (file_rd.cpp)

 private:
  bool writeRecord(uint64_t sequence, const char* data, int length, bool scramble);
  void writerLoop();
  void stopWriter();
  void forgetQueued(uint64_t sequence);

  const std::string path_;
  const unsigned char key_;  // the scramble key byte, from the settings at construction

  Shared& shared_;
  std::mutex recordLock_;

  std::mutex queueLock_;
  std::condition_variable queueCv_;
  std::vector<char> pending_;  // under queueLock_
  int pendingLength_ = 0;
  bool pendingScramble_ = false;
  bool hasPending_ = false;
  bool writing_ = false;
  uint64_t pendingSequence_ = 0;
  bool running_ = false;
  std::thread writer_;

  std::atomic<int> writeCount_{0};
  std::atomic<bool> lastQueuedWriteFailed_{false};
};
