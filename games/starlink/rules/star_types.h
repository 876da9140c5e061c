// The shared vocabulary of star link: grid sizes per difficulty, cell positions, road steps and
// the four directions.
#pragma once

#include <array>

namespace starlink {

inline constexpr int kDifficultyCount = 5;
inline constexpr std::array<int, kDifficultyCount> kGridSizes = {5, 6, 8, 9, 10};
// Gold paid the first time a pass of the difficulty is finished.
inline constexpr std::array<int, kDifficultyCount> kFirstFinishGold = {5, 6, 8, 9, 10};
inline constexpr int kMaxColours = 10;
inline constexpr int kMaxGrid = 15;
inline constexpr int kPassesPerFile = 50;

// Grid size of difficulty L, 0 when L is out of range.
inline int GridSizeOf(int level) {
  return level >= 0 && level < kDifficultyCount ? kGridSizes[level] : 0;
}
// Difficulty of grid size n, -1 for any other size.
inline int LevelOfSize(int n) {
  for (int i = 0; i < kDifficultyCount; ++i)
    if (kGridSizes[i] == n) return i;
  return -1;
}

struct StarPos {
  int x = 0;
  int y = 0;
  bool operator==(const StarPos&) const = default;
};

// Directions (dx, dy): 0 up, 1 left, 2 down, 3 right.
inline constexpr int kDx[4] = {0, -1, 0, 1};
inline constexpr int kDy[4] = {1, 0, -1, 0};

// Direction d such that from + d == to, or -1 when the cells are not edge neighbours.
inline int DirectionBetween(StarPos from, StarPos to) {
  for (int d = 0; d < 4; ++d)
    if (from.x + kDx[d] == to.x && from.y + kDy[d] == to.y) return d;
  return -1;
}

// One cell of a road: dir points from this cell back to the previous one (-1 on the first).
struct RoadStep {
  int x = 0;
  int y = 0;
  int dir = -1;
  int colour = 0;
  StarPos pos() const { return {x, y}; }
};

}  // namespace starlink
