/*
 * Hands out seeds from one generator that is itself seeded once, on the first call, so a fixed
 * start value repeats the whole series.
 */
#include "games/arithmetic/frame/susuan_random.h"

#include <random>

#include "stage/app_options.h"
#include "util/app_clock.h"

namespace susuan {

uint32_t NextGameSeed() {
  static std::mt19937 seeds = [] {
    const auto& seed = stage::appOptions().seed;
    return std::mt19937(seed ? uint32_t(*seed) : uint32_t(appclock::nowSeconds()));
  }();
  return seeds();
}

}  // namespace susuan
