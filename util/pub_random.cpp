/*
 * Draws random numbers from one shared Mersenne Twister engine behind a mutex, and compares floats
 * with a fixed tolerance. The range functions build on PUB_Rand, which seeds the engine on first
 * use unless a seed was set before.
 */
#include "util/pub_random.h"

#include <cmath>
#include <mutex>
#include <random>

#include "util/app_clock.h"

namespace {

constexpr float kFloatTolerance = 0.04f;

struct RandomSource {
  std::mutex mutex;
  bool seeded = false;
  std::mt19937 engine;
};

RandomSource& source() {
  // Built on first use, so it is ready even for calls made during static initialisation.
  static RandomSource s;
  return s;
}

}  // namespace

void PUB_SRand(uint32_t seed) {
  RandomSource& s = source();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.engine.seed(seed);
  s.seeded = true;
}

int PUB_Rand() {
  RandomSource& s = source();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.seeded) {
    s.engine.seed(static_cast<uint32_t>(appclock::nowSeconds()));
    s.seeded = true;
  }
  // Dropping one of the 32 bits keeps the result non-negative as an int.
  return static_cast<int>(s.engine() >> 1);
}

int PUB_GetRandWithRange(int low, int high) {
  if (high < low) {
    int t = low;
    low = high;
    high = t;
  }
  // Unsigned arithmetic avoids signed overflow: -3 to 3 gives 7, and the full int range wraps to
  // 0, which the next branch handles with two draws because one has just 31 bits.
  const uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
  uint32_t r = static_cast<uint32_t>(PUB_Rand());
  if (span == 0) r = (r << 1) ^ static_cast<uint32_t>(PUB_Rand());  // the whole int range
  else r %= span;
  return static_cast<int>(static_cast<uint32_t>(low) + r);
}

float PUB_GetRandWithRangeFloat(float low, float high) {
  // The divisor is 2^31, one above the largest draw.
  return low + static_cast<float>(static_cast<double>(PUB_Rand()) / 2147483648.0 * (high - low));
}

bool PUB_FloatEqual(float a, float b) { return std::fabs(a - b) < kFloatTolerance; }
bool PUB_FloatLessOrEqual(float a, float b) { return a < b + kFloatTolerance; }
bool PUB_FloatGreaterOrEqual(float a, float b) { return a > b - kFloatTolerance; }

int PUB_round(double x) { return static_cast<int>(std::lround(x)); }
