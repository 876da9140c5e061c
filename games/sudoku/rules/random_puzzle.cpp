#include "games/sudoku/rules/random_puzzle.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "util/app_clock.h"

namespace shudu {

namespace {

bool g_seeded = false;

// Box of a random board: two rows high, two (4x4) or three (6x6) columns wide.
int BoxWidth(int n) { return n == 4 ? 2 : 3; }

int Pick(size_t count) { return static_cast<int>(lrand48() % static_cast<long>(count)); }

bool FillGrid(int* grid, int n) {
  const int bw = BoxWidth(n);
  std::memset(grid, 0, sizeof(int) * n * n);
  for (int d = 1; d <= n; ++d) {
    for (int r = 0; r < n; ++r) {
      std::vector<int> columns;
      for (int c = 0; c < n; ++c) {
        if (grid[r * n + c] != 0) continue;
        bool clash = false;
        for (int rr = 0; rr < n && !clash; ++rr) clash = grid[rr * n + c] == d;
        const int r0 = (r / 2) * 2, c0 = (c / bw) * bw;
        for (int rr = r0; rr < r0 + 2 && !clash; ++rr)
          for (int cc = c0; cc < c0 + bw && !clash; ++cc) clash = grid[rr * n + cc] == d;
        if (!clash) columns.push_back(c);
      }
      if (columns.empty()) return false;
      grid[r * n + columns[Pick(columns.size())]] = d;
    }
  }
  return true;
}

struct Counts {
  int n;
  int row[6] = {};
  int col[6] = {};
  int digit[7] = {};
  int removed = 0;
};

void Remove(int* grid, Counts& k, int r, int c) {
  int& v = grid[r * k.n + c];
  if (v == 0) return;
  --k.row[r];
  --k.col[c];
  --k.digit[v];
  ++k.removed;
  v = 0;
}

}  // namespace

void SeedRandomPuzzles(long seed) {
  srand48(seed);
  g_seeded = true;
}

int CreateShuduArray(int* answer, int* puzzle, int n) {
  if (n != 4 && n != 6) return -1;
  // A dead end needs a restart from the first digit; a few restarts are usual, thousands never.
  constexpr int kMaxRestarts = 100000;
  int restarts = 0;
  while (!FillGrid(answer, n)) {
    if (++restarts > kMaxRestarts) return -1;
  }
  std::memcpy(puzzle, answer, sizeof(int) * n * n);
  processArray(puzzle, n);
  return 0;
}

void processArray(int* grid, int n, RemovalReport* report) {
  if (n != 4 && n != 6) return;
  const int keep = n == 4 ? 1 : 2;     // digits every row and column keeps at least
  const int target = n == 4 ? 8 : 13;  // empty cells wanted
  const int bw = BoxWidth(n);
  Counts k;
  k.n = n;
  for (int i = 0; i < n; ++i) k.row[i] = k.col[i] = n;
  for (int d = 1; d <= n; ++d) k.digit[d] = n;

  // 1. A permutation of the digits, one per row, that empties no column below `keep`.
  int p[6];
  int lost[6];
  do {
    bool used[7] = {};
    for (int i = 0; i < n; ++i) {
      std::vector<int> free;
      for (int d = 1; d <= n; ++d)
        if (!used[d]) free.push_back(d);
      p[i] = free[Pick(free.size())];
      used[p[i]] = true;
    }
    std::memset(lost, 0, sizeof(lost));
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        if (grid[r * n + c] == p[r]) ++lost[c];
  } while ([&] {
    for (int c = 0; c < n; ++c)
      if (lost[c] > n - keep) return true;
    return false;
  }());

  // 2. Each row loses the cell of its digit.
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      if (grid[r * n + c] == p[r]) Remove(grid, k, r, c);

  // 3. Every column that lost nothing loses a cell of a row that can spare one.
  for (int c = 0; c < n; ++c) {
    if (lost[c] != 0) continue;
    std::vector<int> rows;
    for (int r = 0; r < n; ++r)
      if (k.row[r] > keep && grid[r * n + c] != 0) rows.push_back(r);
    if (!rows.empty()) Remove(grid, k, rows[Pick(rows.size())], c);
  }

  // 4. Every box still full loses one cell, band by band from the bottom, each band from the left.
  for (int r0 = 0; r0 < n; r0 += 2) {
    for (int c0 = 0; c0 < n; c0 += bw) {
      bool full = true;
      for (int r = r0; r < r0 + 2; ++r)
        for (int c = c0; c < c0 + bw; ++c) full = full && grid[r * n + c] != 0;
      if (!full) continue;
      bool someDigitAlmostFull = false;
      for (int d = 1; d <= n; ++d) someDigitAlmostFull = someDigitAlmostFull || k.digit[d] == n - 1;
      if (!someDigitAlmostFull) continue;
      std::vector<int> cells;
      for (int r = r0; r < r0 + 2; ++r)
        for (int c = c0; c < c0 + bw; ++c)
          if (k.row[r] > keep && k.col[c] > keep && grid[r * n + c] != n - 1)
            cells.push_back(r * n + c);
      if (!cells.empty()) {
        const int i = cells[Pick(cells.size())];
        Remove(grid, k, i / n, i % n);
      }
    }
  }
  const int removedBeforeFinal = k.removed;

  // 5. The first digit still missing only one cell is never removed from now on.
  int protectedDigit = 0;
  for (int d = 1; d <= n && protectedDigit == 0; ++d)
    if (k.digit[d] == n - 1) protectedDigit = d;

  // 6. Random cells that every limit allows, until the target is reached.
  while (k.removed < target) {
    std::vector<int> cells;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        const int v = grid[r * n + c];
        if (v != 0 && k.row[r] > keep && k.col[c] > keep && v != protectedDigit && k.digit[v] > 1)
          cells.push_back(r * n + c);
      }
    }
    if (cells.empty()) break;
    const int i = cells[Pick(cells.size())];
    Remove(grid, k, i / n, i % n);
  }

  if (report) {
    report->removedBeforeFinalPass = removedBeforeFinal;
    report->protectedDigit = protectedDigit;
    report->removed = k.removed;
  }
}

int CalcIndex(int sizeFlag, int x, int y) { return (y / 2) * 2 + x / (sizeFlag != 0 ? 3 : 2); }

void CreateNewData(int sizeFlag, HurdleList& puzzle, HurdleList& answer) {
  if (!g_seeded) SeedRandomPuzzles(static_cast<long>(appclock::nowSeconds()));
  const int n = sizeFlag != 0 ? 6 : 4;
  int answerGrid[36];
  int puzzleGrid[36];
  do {
    std::memset(answerGrid, 0, sizeof(answerGrid));
    std::memset(puzzleGrid, 0, sizeof(puzzleGrid));
  } while (CreateShuduArray(answerGrid, puzzleGrid, n) != 0);
  puzzle.clear();
  answer.clear();
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int region = CalcIndex(sizeFlag, x, y);
      puzzle.push_back({x, y, region, puzzleGrid[y * n + x]});
      answer.push_back({x, y, region, answerGrid[y * n + x]});
    }
  }
}

void FreeHurdleInfo(HurdleList& cells) {
  cells.clear();
  cells.shrink_to_fit();
}

}  // namespace shudu
