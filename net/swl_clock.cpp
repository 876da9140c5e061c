/*
 * Turns the monotonic clock into milliseconds and builds time-out tests, deadlines and sleeps on
 * it, beside one process-wide pseudo-random source. PUB_IsTimeOut and SWL_Deadline both read
 * GetTickCount, so their values can be compared with each other. The random helpers draw through
 * PUB_Rand, which holds the mutex while the shared generator advances.
 */
#include "net/swl_clock.h"

#include <sched.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

namespace KVL_CLIENT_LIB {

uint64_t GetTickCount() {
  for (;;) {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    if (ms != 0) return ms;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool PUB_IsTimeOut(uint64_t start, uint64_t span, uint64_t* now) {
  const uint64_t t = GetTickCount();
  if (now) *now = t;
  // The subtraction is unsigned: a start later than t wraps to a huge number and counts as timed
  // out.
  return t - start >= span;
}

void PUB_Sleep(unsigned int ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
std::mutex& randMutex() {
  static std::mutex m;
  return m;
}
std::minstd_rand& source() {
  static std::minstd_rand r(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                            static_cast<uint32_t>(std::random_device{}()));
  return r;
}
}  // namespace

int PUB_Rand() {
  std::lock_guard<std::mutex> lock(randMutex());
  return static_cast<int>(source()() & 0x7fffffff);
}

int PUB_GetRand(int centre, int spread) {
  if (spread <= 0) return centre;
  // Computed in 64 bits so that large arguments cannot overflow: centre 10 and spread 3 give width
  // 7 and results 7 to 13.
  const int64_t width = int64_t(spread) * 2 + 1;
  return static_cast<int>(int64_t(centre) - spread + int64_t(PUB_Rand()) % width);
}

uint16_t PUB_Get16BitRandom() { return static_cast<uint16_t>(PUB_Rand() >> 7); }

int PUB_GetRandomPort() { return 10000 + PUB_Rand() % 55535; }

}  // namespace KVL_CLIENT_LIB

uint64_t SWL_Deadline::remainingMs() const {
  if (!isSet()) return UINT64_MAX;
  const uint64_t now = KVL_CLIENT_LIB::GetTickCount();
  // Compared before subtracting, since atMs - now would wrap once the deadline has passed.
  return now >= atMs ? 0 : atMs - now;
}

unsigned int SWL_Deadline::clampMs(unsigned int timeoutMs) const {
  const uint64_t left = remainingMs();
  if (left == 0) return 0;
  // The cast cannot lose bits because left is below timeoutMs here; without a deadline left is
  // UINT64_MAX, so timeoutMs comes back whole.
  return left < timeoutMs ? static_cast<unsigned int>(left) : timeoutMs;
}
