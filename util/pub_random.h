#pragma once
// Random numbers and float comparisons with the app's tolerance.
#include <cstdint>

// The next 31-bit pseudo-random number; the source is seeded once from the app clock unless
// PUB_SRand seeded it first. Safe from any thread.
int PUB_Rand();
// Seeds the source (repeatable runs).
void PUB_SRand(uint32_t seed);
// A number from low to high, both included (the bounds may come in either order).
int PUB_GetRandWithRange(int low, int high);
// low + r * (high - low) with r in [0, 1).
float PUB_GetRandWithRangeFloat(float low, float high);

// |a - b| < 0.04
bool PUB_FloatEqual(float a, float b);
bool PUB_FloatLessOrEqual(float a, float b);
bool PUB_FloatGreaterOrEqual(float a, float b);
// Rounds halves away from zero.
int PUB_round(double x);
