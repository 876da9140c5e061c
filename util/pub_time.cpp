/*
 * Reads the app clock, converts between seconds and local-time text, and measures intervals.
 * Formatting and day counting break seconds down with appclock::localTime; parsing uses it just
 * for the present daylight-saving flag. Day counts subtract the day numbers of two local dates, so
 * a 23-hour day still counts as one.
 */
#include "util/pub_time.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

#include "util/app_clock.h"

int64_t PUB_GetCurrentTime() { return appclock::nowSeconds(); }

uint64_t PUB_GetTickCount() {
  static std::mutex tickLock;
  std::lock_guard<std::mutex> lock(tickLock);
  // Callers use 0 as "never", so a zero tick is waited out (bounded: a simulated clock that
  // stands still would otherwise hold us here for ever).
  for (int attempt = 0; attempt < 5; ++attempt) {
    int64_t tick = appclock::tickMillis();
    if (tick > 0) return static_cast<uint64_t>(tick);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Reached after five tries, about 50 ms of sleep, all spent holding tickLock.
  return 1;
}

std::string PUB_TmToStr(int64_t seconds, const char* format) {
  if (format == nullptr) return std::string();
  std::tm tm = appclock::localTime(seconds);
  char buffer[256];
  // strftime returns 0 when the text does not fit, which gives an empty string.
  size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return std::string(buffer, n);
}

int64_t PUB_StrToTm(const char* text, const char* format) {
  if (text == nullptr || format == nullptr) return 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (std::sscanf(text, format, &year, &month, &day, &hour, &minute, &second) != 6) return 0;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = appclock::localTime(appclock::nowSeconds()).tm_isdst;
  // mktime normalises out-of-range fields: month 13 becomes January of the next year.
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return 0;
  return static_cast<int64_t>(t);
}

int64_t PUB_TimeIntervalMs(int64_t start, int64_t end) { return end - start; }

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years start in March here, putting the leap day last. 1970-01-01 gives y 1969, era 4, yoe 369,
  // doy 306, doe 135080 and so day 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The unsigned sum wraps, so adding -3 still yields m - 3.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t localDayNumber(int64_t seconds) {
  std::tm tm = appclock::localTime(seconds);
  return daysFromCivil(static_cast<int64_t>(tm.tm_year) + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                       static_cast<unsigned>(tm.tm_mday));
}

}  // namespace

int PUB_TimeIntervalDay(int64_t start, int64_t end) {
  return static_cast<int>(localDayNumber(end) - localDayNumber(start));
}
