#pragma once
// Time helpers. All of them read the app clock (util/app_clock.h), so they follow the simulated
// time of the headless driver.
#include <cstdint>
#include <string>

// Seconds since 1970.
int64_t PUB_GetCurrentTime();
// Monotonic milliseconds, never 0.
uint64_t PUB_GetTickCount();
// The local time of seconds formatted with strftime (at most 255 characters).
std::string PUB_TmToStr(int64_t seconds, const char* format);
// Reads year, month, day, hour, minute and second with format (six integer conversions in that
// order) and returns that local time in seconds, under the current daylight-saving flag; 0 when
// the text cannot be read.
int64_t PUB_StrToTm(const char* text, const char* format);
// end - start, in seconds.
int64_t PUB_TimeIntervalMs(int64_t start, int64_t end);
// Local calendar days from the day of start to the day of end (23:59 to 00:01 the next day is 1;
// negative when end lies on an earlier day).
int PUB_TimeIntervalDay(int64_t start, int64_t end);
