#pragma once
// Groups: the blocks connected to a start block through neighbours (up, down, left, right) that
// carry the same number. The search is breadth first, so each member's distance is its number of
// steps from the start; the merge animation follows the order of discovery and these distances.
#include <optional>
#include <vector>

#include "games/plusone/rules/board.h"

namespace plusone {

// Three or more connected equal blocks merge.
inline constexpr int kMinGroup = 3;

struct GroupEntry {
  Cell cell;
  int distance = 0;
  friend bool operator==(const GroupEntry&, const GroupEntry&) = default;
};

struct Group {
  std::vector<GroupEntry> entries;  // in discovery order; the start block first
  int largestDistance = 0;
  bool merges() const { return int(entries.size()) >= kMinGroup; }
};

// The group of the block at the start cell; neighbours are looked at up, down, left, right. An
// empty start cell gives an empty group.
Group FindGroup(const Board& board, Cell start);

// After a refill: the first cell, rows from the top down and columns left to right, whose group
// merges; nothing when the board is at rest.
std::optional<Cell> FindMergingCell(const Board& board);

}  // namespace plusone
