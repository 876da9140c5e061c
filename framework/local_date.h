#pragma once
// "Is it still the same day?" for the once-a-day work (share configuration, ad lists): the whole
// local calendar date, kept in an int key as YYYYMMDD.
//
// Older stores kept only the day of the month (1..31) under the same keys. Such a value never
// equals a whole date, so the first check after an update counts as a new day and fetches once;
// afterwards the key holds the whole date.
#include <cstdint>

#include "util/app_clock.h"

namespace ns_common {

// The local date of a moment as YYYYMMDD (20261225).
inline int localDateStamp(int64_t epochSeconds) {
  const std::tm t = appclock::localTime(epochSeconds);
  return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

// Today's stamp on the app's clock.
inline int todayStamp() { return localDateStamp(appclock::nowSeconds()); }

// Whether a stored day value (a stamp, or the older day of the month) is today.
inline bool isToday(int stored) { return stored == todayStamp(); }

}  // namespace ns_common
