#pragma once
// How long a level-pack check or download that failed waits before the app tries again by itself:
// five minutes after the first failure, doubling with each further one, at most six hours. A
// server that is down is then asked a few times a day instead of at every visit of a level list.
// Pure: the caller keeps the state and gives the time.
#include <cstdint>

namespace ns_common {

inline constexpr int64_t kFirstRetrySeconds = 300;
inline constexpr int64_t kLongestRetrySeconds = 6 * 3600;
inline constexpr int kMostCountedFailures = 30;

struct RetryBackoff {
  int failures = 0;        // in a row
  int64_t notBefore = 0;   // seconds since 1970
};

// The state as read back from storage, clamped to its meaning: a failure count of 0..30, and a
// time later than the longest wait from now (a clock set back, a damaged value) counts as none.
RetryBackoff ClampedBackoff(RetryBackoff stored, int64_t now);
// The wait after the n-th failure in a row (n >= 1).
int64_t RetryDelaySeconds(int failures);
RetryBackoff AfterFailure(RetryBackoff state, int64_t now);
bool MayTryNow(RetryBackoff state, int64_t now);

}  // namespace ns_common
