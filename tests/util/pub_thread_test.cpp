/*
 * Runs the thread, delay, sleep and lock wrappers for real and checks what they do through shared
 * atomics. The worker test passes one flag to the create call, the loop and the exit call, so that
 * flag is what keeps the loop alive and what ends it. The lock tests use short-lived helper
 * threads to look at a lock from outside its owner, and they change the waited-for conditions only
 * while holding it.
 */
#include "util/pub_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct Worker {
  std::atomic<bool> run{false};
  std::atomic<int> loops{0};
};

void* workLoop(void* argument) {
  // The argument is the Worker on the test's own stack, so the thread must be joined before the
  // test returns.
  auto* w = static_cast<Worker*>(argument);
  while (w->run.load()) {
    w->loops.fetch_add(1);
    PUB_Sleep(1);
  }
  return nullptr;
}

TEST(PubThread, CreateRunsTheLoopAndExitStopsIt) {
  Worker w;
  // The flag starts out false, so the create call has to raise it before the loop first tests it,
  // or the wait for three rounds would never end.
  PUB_ThreadHandle handle = PUB_CreateThread(workLoop, &w, w.run);
  ASSERT_NE(handle, 0u);
  EXPECT_TRUE(w.run.load());
  while (w.loops.load() < 3) std::this_thread::yield();
  PUB_ExitThread(handle, w.run);
  EXPECT_EQ(handle, 0u);
  EXPECT_FALSE(w.run.load());
  const int stopped = w.loops.load();
  PUB_Sleep(5);
  EXPECT_EQ(w.loops.load(), stopped);  // joined: the loop no longer runs
  PUB_ExitThread(handle, w.run);       // a second exit does nothing
}

TEST(PubThread, CreateWithoutAFunctionFailsAndClearsTheFlag) {
  std::atomic<bool> run{false};
  EXPECT_EQ(PUB_CreateThread(nullptr, nullptr, run), 0u);
  EXPECT_FALSE(run.load());
}

TEST(PubThread, DelayedFunctionRunsOnceAfterItsDelay) {
  std::atomic<int> calls{0};
  const auto start = std::chrono::steady_clock::now();
  std::atomic<long long> ranAfterMs{-1};
  ASSERT_TRUE(PUB_CreateThreadExFun0(
      [&] {
        ranAfterMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start).count();
        // Counted after the time is stored, so whoever sees a nonzero count also reads a finished
        // measurement.
        calls.fetch_add(1);
      },
      30));
  while (calls.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GE(ranAfterMs.load(), 30);
  // Longer than the 30 ms delay, so a repeated call would show in the count.
  PUB_Sleep(40);
  EXPECT_EQ(calls.load(), 1);
}

TEST(PubSleep, ZeroMeansTwentyMilliseconds) {
  const auto start = std::chrono::steady_clock::now();
  PUB_Sleep(0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  const auto second = std::chrono::steady_clock::now();
  PUB_Sleep(1005);  // one whole second, then the rest
  EXPECT_GE(std::chrono::steady_clock::now() - second, std::chrono::milliseconds(1005));
}

TEST(CPubLock, IsRecursiveAndExcludesOtherThreads) {
  CPUB_Lock lock;
  lock.Lock();
  EXPECT_EQ(lock.TryLock(), 0);  // the same thread again
  // 1 is neither result expected below, which proves that the other thread wrote its answer.
  std::atomic<int> otherResult{1};
  std::thread([&] { otherResult = lock.TryLock(); }).join();
  EXPECT_EQ(otherResult.load(), -1);
  lock.UnLock();
  std::thread([&] { otherResult = lock.TryLock(); }).join();
  EXPECT_EQ(otherResult.load(), -1);  // still held once
  lock.UnLock();
  std::thread([&] {
    otherResult = lock.TryLock();
    // A thread that got the lock must give it back itself before it ends.
    if (otherResult == 0) lock.UnLock();
  }).join();
  EXPECT_EQ(otherResult.load(), 0);
}

TEST(CPubLock, TimedWaitTimesOutAndSignalWakes) {
  CPUB_Lock lock;
  lock.Lock();
  EXPECT_EQ(lock.CondTimedWait(20), -1);
  lock.UnLock();

  bool ready = false;  // guarded by lock
  // Stays -2 if ready was already set when the waiter got the lock.
  int woken = -2;
  std::thread waiter([&] {
    CPUB_LockAction hold(lock);
    while (!ready) woken = lock.CondTimedWait(5000);
  });
  {
    CPUB_LockAction hold(lock);
    ready = true;
    lock.CondSignal();
  }
  waiter.join();
  // Either it was woken, or it never had to wait at all.
  EXPECT_TRUE(woken == 0 || woken == -2);

  // Broadcast reaches every waiter.
  int released = 0;
  bool go = false;
  std::thread a([&] { CPUB_LockAction hold(lock); while (!go) lock.CondWait(); ++released; });
  std::thread b([&] { CPUB_LockAction hold(lock); while (!go) lock.CondWait(); ++released; });
  {
    CPUB_LockAction hold(lock);
    go = true;
    lock.CondBroadcast();
  }
  a.join();
  b.join();
  EXPECT_EQ(released, 2);
}

}  // namespace
