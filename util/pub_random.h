#pragma once
// Random numbers and float comparisons with the app's tolerance.
#include <cstdint>
#include <random>
#include <string_view>

// The next 31-bit pseudo-random number; the source is seeded once from the app clock unless
// PUB_SRand seeded it first. Safe from any thread.
int PUB_Rand();
// Seeds the source (repeatable runs).
void PUB_SRand(uint32_t seed);
// A number from low to high, both included (the bounds may come in either order).
int PUB_GetRandWithRange(int low, int high);
// low + r * (high - low) with r in [0, 1).
float PUB_GetRandWithRangeFloat(float low, float high);

// A source of its own for what a screen shows and its rules never read (a background's stars and
// the like): seeded from the run's seed (PUB_SRand's, else the clock's), the screen's name and how
// many sources of that name were made since, so no draw from the shared source, on this thread or
// on a worker's, moves what a screen lays out, and a seeded run lays each screen out alike
// whatever ran before it. Its draws are the shared source's functions' alike.
class PUB_ViewRandom {
 public:
  explicit PUB_ViewRandom(std::string_view screen);
  int next();  // 31 bits
  int range(int low, int high);
  float rangeFloat(float low, float high);

 private:
  std::mt19937 engine_;
};

// |a - b| < 0.04
bool PUB_FloatEqual(float a, float b);
bool PUB_FloatLessOrEqual(float a, float b);
bool PUB_FloatGreaterOrEqual(float a, float b);
// Rounds halves away from zero.
int PUB_round(double x);
