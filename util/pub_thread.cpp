/*
 * Wraps POSIX threads, sleeping and a lock with its condition variable. A joinable thread is
 * paired with a run flag: creation sets it, and stopping clears it and waits for the thread.
 * Delayed calls instead run on detached threads that own their data and cannot be waited for.
 */
#include "util/pub_thread.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>

void PUB_Sleep(unsigned int ms) {
  if (ms == 0) ms = 20;
  unsigned int seconds = ms / 1000;
  if (seconds > 0) {
    // sleep returns the seconds left when a signal interrupts it, so the loop resumes; the part
    // below a second is not resumed. 2500 ms becomes 2 s and 500000 microseconds.
    unsigned int left = seconds;
    while (left > 0) left = sleep(left);
  }
  unsigned int micros = (ms % 1000) * 1000;
  if (micros > 0 && usleep(micros) != 0 && errno == EINTR) {
    std::printf("the usleep Interrupted by a signal. pid = %d\n", static_cast<int>(getpid()));
  }
}

PUB_ThreadHandle PUB_CreateThread(PUB_ThreadFunc function, void* argument, std::atomic<bool>& runFlag) {
  // Set before the thread exists, so its function cannot read a stale false and quit at once.
  runFlag.store(true);
  pthread_t handle = 0;
  if (function == nullptr || pthread_create(&handle, nullptr, function, argument) != 0) {
    runFlag.store(false);
    return 0;
  }
  return handle;
}

void PUB_ExitThread(PUB_ThreadHandle& handle, std::atomic<bool>& runFlag) {
  if (handle == 0) return;
  runFlag.store(false);
  // Blocks until the thread function returns, so that function has to watch the flag. Zeroing the
  // handle afterwards makes a second call harmless.
  pthread_join(handle, nullptr);
  handle = 0;
}

namespace {

struct DelayedCall {
  std::function<void()> function;
  unsigned int delayMs;
};

void* runDelayed(void* argument) {
  std::unique_ptr<DelayedCall> call(static_cast<DelayedCall*>(argument));
  // The test matters because PUB_Sleep turns 0 into 20 ms.
  if (call->delayMs != 0) PUB_Sleep(call->delayMs);
  if (call->function) call->function();
  return nullptr;
}

}  // namespace

bool PUB_CreateThreadExFun0(std::function<void()> function, unsigned int delayMs) {
  auto* call = new DelayedCall{std::move(function), delayMs};
  pthread_t handle;
  if (pthread_create(&handle, nullptr, runDelayed, call) != 0) {
    // Without a thread nobody else owns the call; otherwise runDelayed frees it.
    delete call;
    return false;
  }
  pthread_detach(handle);
  return true;
}

CPUB_Lock::CPUB_Lock() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mutex_, &attr);
  pthread_mutexattr_destroy(&attr);
  pthread_condattr_t condAttr;
  pthread_condattr_init(&condAttr);
  // Must match the clock read in CondTimedWait; a monotonic one keeps timeouts right when the wall
  // clock is changed.
  pthread_condattr_setclock(&condAttr, CLOCK_MONOTONIC);
  pthread_cond_init(&cond_, &condAttr);
  pthread_condattr_destroy(&condAttr);
}

CPUB_Lock::~CPUB_Lock() {
  pthread_cond_destroy(&cond_);
  pthread_mutex_destroy(&mutex_);
}

void CPUB_Lock::Lock() { pthread_mutex_lock(&mutex_); }
void CPUB_Lock::UnLock() { pthread_mutex_unlock(&mutex_); }
int CPUB_Lock::TryLock() { return pthread_mutex_trylock(&mutex_) == 0 ? 0 : -1; }
// The caller must hold the lock, and only once, since the mutex is recursive. Wakeups can be
// spurious, so the awaited condition needs rechecking.
int CPUB_Lock::CondWait() { return pthread_cond_wait(&cond_, &mutex_) == 0 ? 0 : -1; }

int CPUB_Lock::CondTimedWait(unsigned int ms) {
  timespec until;
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += ms / 1000;
  until.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  // Nanoseconds must stay below one second: 700 ms plus 500 ms carries over to 1 s and 200 ms. One
  // carry is enough, as both parts are below a second.
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  return pthread_cond_timedwait(&cond_, &mutex_, &until) == 0 ? 0 : -1;
}

void CPUB_Lock::CondSignal() { pthread_cond_signal(&cond_); }
void CPUB_Lock::CondBroadcast() { pthread_cond_broadcast(&cond_); }
