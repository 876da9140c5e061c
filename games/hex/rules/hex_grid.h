#pragma once
// The two hexagon grids of a pass, in doubled-row coordinates: column c, row r, rows growing
// upward on screen. A hexagon exists where (c + r) has the grid's parity; its six neighbours are
// (c, r + 2) above, (c + 1, r + 1) upper right, (c + 1, r - 1) lower right, (c, r - 2) below,
// (c - 1, r - 1) lower left and (c - 1, r + 1) upper left.
#include <array>
#include <cstdint>
#include <vector>

namespace pjlbx {

struct Cell {
  int c = 0, r = 0;
  bool operator==(const Cell&) const = default;
};

inline constexpr int kBoardCols = 11, kBoardRows = 17;
inline constexpr int kTrayCols = 19, kTrayRows = 19;
inline constexpr int kBoardParity = 1, kTrayParity = 0;

// Board values.
inline constexpr int8_t kNoCell = 0;
inline constexpr int8_t kEmptyCell = 1;
inline constexpr int8_t kFixedCell = 20;  // a barrier or a blank: a cell that is never filled
// Solution values besides the part ids.
inline constexpr int kTypeBlank = 0, kTypeBarrier = 1;
// Part ids; per-part tables have one entry per id 0..12.
inline constexpr int kFirstPart = 2, kLastPart = 12, kIdCount = 13;

// The neighbour offsets in the order above (also the order of the border pieces).
inline constexpr std::array<Cell, 6> kNeighbours = {
    Cell{0, 2}, Cell{1, 1}, Cell{1, -1}, Cell{0, -2}, Cell{-1, -1}, Cell{-1, 1}};

template <int Cols, int Rows, int Parity>
struct HexGrid {
  static constexpr int kCols = Cols, kRows = Rows, kParity = Parity;
  std::array<std::array<int8_t, Rows>, Cols> v{};

  static bool inside(int c, int r) { return c >= 0 && c < Cols && r >= 0 && r < Rows; }
  static bool hasHex(int c, int r) { return inside(c, r) && (c + r) % 2 == Parity; }
  // 0 outside the grid, so neighbour probes past an edge find nothing.
  int8_t at(int c, int r) const { return inside(c, r) ? v[c][r] : kNoCell; }
  void set(int c, int r, int8_t value) {
    if (inside(c, r)) v[c][r] = value;
  }
  bool operator==(const HexGrid&) const = default;
};

using BoardGrid = HexGrid<kBoardCols, kBoardRows, kBoardParity>;  // board and solution
using TrayGrid = HexGrid<kTrayCols, kTrayRows, kTrayParity>;

// The cells holding value id, columns ascending, then rows ascending.
template <class G>
std::vector<Cell> cellsOf(const G& g, int id) {
  std::vector<Cell> out;
  for (int c = 0; c < G::kCols; ++c)
    for (int r = 0; r < G::kRows; ++r)
      if (g.v[c][r] == id) out.push_back({c, r});
  return out;
}

// The cell with the smallest row, and among those the smallest column; one past the last column
// and row when the grid holds no such cell.
template <class G>
Cell anchorOf(const G& g, int id) {
  for (int r = 0; r < G::kRows; ++r)
    for (int c = 0; c < G::kCols; ++c)
      if (g.v[c][r] == id) return {c, r};
  return {G::kCols, G::kRows};
}

}  // namespace pjlbx
