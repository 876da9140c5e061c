#pragma once
// Grids and boards shared by the Sudoku rules tests. Solved grids are found by a small brute-force
// search written here, independent of the game's own code, so that a test's expectations do not
// come from the code under test.
#include <array>
#include <functional>
#include <vector>

#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu::testing {

// values[x * n + y]: x the column from the left, y the row from the bottom.
using Grid = std::vector<int>;
using Group = std::vector<std::pair<int, int>>;  // (x, y) cells that must hold distinct digits

inline std::vector<Group> BoxGroups(int n) {
  std::vector<Group> groups(3 * n);
  const int bw = n == 4 ? 2 : 3, bh = n == 9 ? 3 : 2;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      groups[y].push_back({x, y});                                   // rows
      groups[n + x].push_back({x, y});                               // columns
      groups[2 * n + (y / bh) * (n / bw) + x / bw].push_back({x, y});  // boxes
    }
  }
  return groups;
}

inline Group MainDiagonal() {
  Group g;
  for (int i = 0; i < 9; ++i) g.push_back({i, i});
  return g;
}
inline Group AntiDiagonal() {
  Group g;
  for (int i = 0; i < 9; ++i) g.push_back({i, 8 - i});
  return g;
}
inline Group Window(int x0, int y0) {
  Group g;
  for (int x = x0; x < x0 + 3; ++x)
    for (int y = y0; y < y0 + 3; ++y) g.push_back({x, y});
  return g;
}

// The first solved grid (in a fixed search order) satisfying every group, starting from the
// digit order `order` (a permutation of 1..n) so different tests can get different grids.
inline Grid FindGrid(int n, const std::vector<Group>& extra = {}, std::vector<int> order = {}) {
  if (order.empty())
    for (int d = 1; d <= n; ++d) order.push_back(d);
  std::vector<Group> groups = BoxGroups(n);
  groups.insert(groups.end(), extra.begin(), extra.end());
  std::vector<std::vector<int>> groupsOf(n * n);
  for (size_t g = 0; g < groups.size(); ++g)
    for (auto [x, y] : groups[g]) groupsOf[x * n + y].push_back(static_cast<int>(g));
  std::vector<int> used(groups.size(), 0);
  Grid grid(n * n, 0);
  std::function<bool(int)> fill = [&](int i) {
    if (i == n * n) return true;
    for (int d : order) {
      bool ok = true;
      for (int g : groupsOf[i]) ok = ok && !(used[g] & (1 << d));
      if (!ok) continue;
      for (int g : groupsOf[i]) used[g] |= 1 << d;
      grid[i] = d;
      if (fill(i + 1)) return true;
      for (int g : groupsOf[i]) used[g] &= ~(1 << d);
      grid[i] = 0;
    }
    return false;
  };
  fill(0);
  return grid;
}

inline bool GroupDistinct(const Grid& grid, int n, const Group& g) {
  int seen = 0;
  for (auto [x, y] : g) {
    const int d = grid[x * n + y];
    if (d < 1 || (seen & (1 << d))) return false;
    seen |= 1 << d;
  }
  return true;
}

// Level cells of a grid: cells where keep(x, y) is false are empty (value 0).
inline HurdleList LevelOf(const Grid& grid, int n, const std::function<bool(int, int)>& keep) {
  HurdleList cells;
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      cells.push_back({x, y, BoxRegionOf(n, x, y), keep(x, y) ? grid[x * n + y] : 0});
  return cells;
}

inline HurdleList AnswerOf(const Grid& grid, int n) {
  return LevelOf(grid, n, [](int, int) { return true; });
}

}  // namespace shudu::testing
