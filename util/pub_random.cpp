/*
 * Draws from one engine shared by all threads under a mutex, or from an engine owned by each view
 * object; both pass their 31-bit draws through the same range helpers. The shared state also keeps
 * the seed and a count per screen name, so a view's sequence depends on the seed and on how many
 * sources of that name came before, not on shared draws.
 */
#include "util/pub_random.h"

#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <string>

#include "util/app_clock.h"

namespace {

constexpr float kFloatTolerance = 0.04f;

struct RandomSource {
  std::mutex mutex;
  bool seeded = false;
  uint32_t seed = 0;
  std::mt19937 engine;
  std::map<std::string, uint32_t, std::less<>> viewSources;  // made per screen since the seed
};

RandomSource& source() {
  static RandomSource s;
  return s;
}

// The caller holds the mutex. Clearing the counts restarts them at 0, so reseeding with the same
// value repeats the view sequences too.
void seedLocked(RandomSource& s, uint32_t seed) {
  s.engine.seed(seed);
  s.seed = seed;
  s.seeded = true;
  s.viewSources.clear();
}

void seedOnceLocked(RandomSource& s) {
  if (!s.seeded) seedLocked(s, static_cast<uint32_t>(appclock::nowSeconds()));
}

template <typename Draw>
int rangeOf(int low, int high, Draw&& draw) {
  if (high < low) {
    int t = low;
    low = high;
    high = t;
  }
  // Unsigned arithmetic wraps where int would overflow: -2..3 gives 6, the whole int range gives
  // 0, which cannot be a divisor.
  const uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
  uint32_t r = static_cast<uint32_t>(draw());
  // One draw has only 31 bits, so a second fills the lowest bit.
  if (span == 0) r = (r << 1) ^ static_cast<uint32_t>(draw());  // the whole int range
  else r %= span;
  return static_cast<int>(static_cast<uint32_t>(low) + r);
}

float floatRangeOf(float low, float high, int draw) {
  return low + static_cast<float>(static_cast<double>(draw) / 2147483648.0 * (high - low));
}

}  // namespace

void PUB_SRand(uint32_t seed) {
  RandomSource& s = source();
  std::lock_guard<std::mutex> lock(s.mutex);
  seedLocked(s, seed);
}

int PUB_Rand() {
  RandomSource& s = source();
  std::lock_guard<std::mutex> lock(s.mutex);
  seedOnceLocked(s);
  // Dropping one of 32 bits keeps the result non-negative.
  return static_cast<int>(s.engine() >> 1);
}

int PUB_GetRandWithRange(int low, int high) { return rangeOf(low, high, PUB_Rand); }

float PUB_GetRandWithRangeFloat(float low, float high) { return floatRangeOf(low, high, PUB_Rand()); }

PUB_ViewRandom::PUB_ViewRandom(std::string_view screen) {
  RandomSource& s = source();
  uint32_t seed = 0, nth = 0;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    seedOnceLocked(s);
    seed = s.seed;
    auto it = s.viewSources.find(screen);
    if (it == s.viewSources.end()) it = s.viewSources.emplace(std::string(screen), 0u).first;
    // The first source of a name gets 0, the next 1.
    nth = it->second++;
  }
  uint32_t name = 2166136261u;  // FNV-1a: the same number in every build
  for (unsigned char c : screen) name = (name ^ c) * 16777619u;
  // seed_seq's mixing is the standard's own, so both standard libraries seed alike.
  std::seed_seq mixed{seed, name, nth};
  engine_.seed(mixed);
}

int PUB_ViewRandom::next() { return static_cast<int>(engine_() >> 1); }

int PUB_ViewRandom::range(int low, int high) {
  return rangeOf(low, high, [this] { return next(); });
}

float PUB_ViewRandom::rangeFloat(float low, float high) { return floatRangeOf(low, high, next()); }

bool PUB_FloatEqual(float a, float b) { return std::fabs(a - b) < kFloatTolerance; }
// The tolerance favours true: 1.03 counts as at most 1.
bool PUB_FloatLessOrEqual(float a, float b) { return a < b + kFloatTolerance; }
bool PUB_FloatGreaterOrEqual(float a, float b) { return a > b - kFloatTolerance; }

int PUB_round(double x) { return static_cast<int>(std::lround(x)); }
