#pragma once
// Clock and randomness of the socket library. Socket time-outs are real time: they read the
// system's monotonic clock, never the app clock (which runs simulated in headless runs, where a
// frame-driven clock would make a network wait last forever or not at all).
#include <cstdint>

namespace KVL_CLIENT_LIB {

// Monotonic milliseconds; never 0 (a 0 reading is taken again after 10 ms), so callers may use 0
// as "not started".
uint64_t GetTickCount();
// now - start >= span; *now (when given) receives the reading used.
bool PUB_IsTimeOut(uint64_t start, uint64_t span, uint64_t* now = nullptr);
// Sleeps ms milliseconds of real time (0 only yields the processor).
void PUB_Sleep(unsigned int ms);

// A 31-bit pseudo-random number, from a source seeded once from the clock. Safe from any thread.
int PUB_Rand();
// A value in centre - spread .. centre + spread, both included.
int PUB_GetRand(int centre, int spread);
uint16_t PUB_Get16BitRandom();
// 10000 plus a value below 55535.
int PUB_GetRandomPort();

}  // namespace KVL_CLIENT_LIB

// An end point in time for a whole exchange. Time-outs of single sends and receives bound the
// silence between chunks; a deadline bounds the exchange however the peer paces its bytes.
struct SWL_Deadline {
  uint64_t atMs = 0;  // KVL_CLIENT_LIB::GetTickCount() value; 0: none

  static SWL_Deadline none() { return {}; }
  static SWL_Deadline in(uint64_t ms) { return {KVL_CLIENT_LIB::GetTickCount() + ms}; }
  bool isSet() const { return atMs != 0; }
  bool passed() const { return isSet() && KVL_CLIENT_LIB::GetTickCount() >= atMs; }
  // Milliseconds left (0 once passed); UINT64_MAX when none.
  uint64_t remainingMs() const;
  // A single wait of timeoutMs cut to what is left (at least 1 ms while not passed, 0 once
  // passed), for waits that take a plain time-out, such as a connect.
  unsigned int clampMs(unsigned int timeoutMs) const;
};
