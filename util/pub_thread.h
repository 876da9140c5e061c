#pragma once
// Sleeping, threads and a recursive lock with a condition, on POSIX threads.
#include <pthread.h>

#include <atomic>
#include <functional>

// Sleeps ms milliseconds (0 means 20 ms). Real time, not the app clock.
void PUB_Sleep(unsigned int ms);

using PUB_ThreadFunc = void* (*)(void* argument);
using PUB_ThreadHandle = pthread_t;  // 0 means "no thread"

// Sets runFlag and starts function(argument) on a new thread; returns its handle, or 0 (with
// runFlag cleared) when the thread could not start. The thread is meant to loop while runFlag.
PUB_ThreadHandle PUB_CreateThread(PUB_ThreadFunc function, void* argument, std::atomic<bool>& runFlag);
// When handle is not 0: clears runFlag, joins the thread and sets handle to 0.
void PUB_ExitThread(PUB_ThreadHandle& handle, std::atomic<bool>& runFlag);
// Runs function once on a detached thread, after sleeping delayMs when that is not 0.
// false when the thread could not start.
bool PUB_CreateThreadExFun0(std::function<void()> function, unsigned int delayMs);

// A recursive mutex with a condition variable.
class CPUB_Lock {
 public:
  CPUB_Lock();
  ~CPUB_Lock();
  CPUB_Lock(const CPUB_Lock&) = delete;
  CPUB_Lock& operator=(const CPUB_Lock&) = delete;

  void Lock();
  void UnLock();
  // 0 when taken, -1 otherwise.
  int TryLock();
  // The lock must be held (once). Returns 0 when woken.
  int CondWait();
  // Returns 0 when woken, -1 when ms passed first.
  int CondTimedWait(unsigned int ms);
  void CondSignal();
  void CondBroadcast();

 private:
  pthread_mutex_t mutex_;
  pthread_cond_t cond_;
};

// Holds a CPUB_Lock for one scope.
class CPUB_LockAction {
 public:
  explicit CPUB_LockAction(CPUB_Lock& lock) : lock_(lock) { lock_.Lock(); }
  ~CPUB_LockAction() { lock_.UnLock(); }
  CPUB_LockAction(const CPUB_LockAction&) = delete;
  CPUB_LockAction& operator=(const CPUB_LockAction&) = delete;

 private:
  CPUB_Lock& lock_;
};
