#include "framework/updates/retry_backoff.h"

#include <algorithm>

namespace ns_common {

RetryBackoff ClampedBackoff(RetryBackoff stored, int64_t now) {
  RetryBackoff r;
  r.failures = std::clamp(stored.failures, 0, kMostCountedFailures);
  // Later than the longest wait from now is no time a failure set: the clock was set back or the
  // value is damaged. Waiting for it could hold the checks off for good.
  r.notBefore = r.failures == 0 || stored.notBefore > now + kLongestRetrySeconds ? 0 : std::max<int64_t>(stored.notBefore, 0);
  return r;
}

int64_t RetryDelaySeconds(int failures) {
  int64_t delay = kFirstRetrySeconds;
  for (int i = 1; i < failures && delay < kLongestRetrySeconds; ++i) delay *= 2;
  return std::min(delay, kLongestRetrySeconds);
}

RetryBackoff AfterFailure(RetryBackoff state, int64_t now) {
  RetryBackoff r;
  r.failures = std::min(std::max(state.failures, 0) + 1, kMostCountedFailures);
  r.notBefore = now + RetryDelaySeconds(r.failures);
  return r;
}

bool MayTryNow(RetryBackoff state, int64_t now) { return state.failures == 0 || now >= state.notBefore; }

}  // namespace ns_common
