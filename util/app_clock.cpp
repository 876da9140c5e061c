/*
 * Answers every time query from either the system clocks or a simulated pair, chosen by one flag.
 * Enabling simulation fills in both values before raising the flag, and from then on the readers
 * take the values under the mutex that the setters hold. Advancing moves wall and tick together,
 * while setting the wall leaves the tick alone.
 */
#include "util/app_clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace appclock {
namespace {

// Simulated state; the mutex keeps wall and tick consistent for readers on worker threads.
std::mutex g_mutex;
std::atomic<bool> g_simulated{false};
// Kept as double so that fractions of a millisecond add up: sixty frames of 16.67 ms make about
// 1000, where whole milliseconds would give 960.
double g_wallMillis = 0;  // simulated wall clock, ms since 1970
double g_tickMillis = 0;  // simulated monotonic tick

}  // namespace

int64_t nowMillis() {
  if (g_simulated.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int64_t>(g_wallMillis);
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t nowSeconds() { return nowMillis() / 1000; }

int64_t tickMillis() {
  if (g_simulated.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int64_t>(g_tickMillis);
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::tm localTime(int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm out{};
  // Fills the caller's own struct, so threads share no static buffer.
  localtime_r(&t, &out);
  return out;
}

void enableSimulated(int64_t startEpochSeconds) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_wallMillis = static_cast<double>(startEpochSeconds) * 1000.0;
  g_tickMillis = 1000.0;  // a positive origin, so "0" never means "now"
  // Stored last, with release order: a reader that sees true also sees both start values.
  g_simulated.store(true, std::memory_order_release);
}

bool isSimulated() { return g_simulated.load(std::memory_order_acquire); }

void advanceMillis(double millis) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_wallMillis += millis;
  g_tickMillis += millis;
}

void setWall(int64_t epochSeconds) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_wallMillis = static_cast<double>(epochSeconds) * 1000.0;
}

}  // namespace appclock
