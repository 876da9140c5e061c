/*
 * Compares which whole interval the clock's time falls in before and after the last step, to spot
 * a crossing.
 */
#include "stage/interval_clock.h"

#include <cmath>

namespace stage {

bool IntervalClock::crossed(float interval) const {
  if (!(interval > 0)) return now_ != before_;
  return std::floor(now_ / interval) != std::floor(before_ / interval);
}

double IntervalClock::untilCrossing(float interval) const {
  if (!(interval > 0)) return 0;
  // At 0.75 with an interval of 0.5 the next multiple is 1.0, so 0.25 remains.
  return (std::floor(now_ / interval) + 1) * interval - now_;
}

}  // namespace stage
