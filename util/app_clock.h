#pragma once
// The one clock of the app. Every piece of code reads wall time and the millisecond tick from
// here, never from the system, so that the headless driver can run simulated time: each frame
// advances exactly 1/60 s, and a test can set the wall clock to midnight or the next day.
#include <cstdint>
#include <ctime>

namespace appclock {

// Seconds since 1970 as the app sees them.
int64_t nowSeconds();
// Milliseconds since 1970 as the app sees them.
int64_t nowMillis();
// Monotonic milliseconds (arbitrary origin); never goes backwards.
int64_t tickMillis();
// Local calendar time of a moment (localtime_r).
std::tm localTime(int64_t epochSeconds);

// Simulated time. Once enabled, the clock moves only through advance(); setWall() jumps the wall
// clock (the tick keeps running forward).
void enableSimulated(int64_t startEpochSeconds);
bool isSimulated();
void advanceMillis(double millis);
void setWall(int64_t epochSeconds);

}  // namespace appclock
