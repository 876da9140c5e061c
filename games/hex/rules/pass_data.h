#pragma once
// A pass as its level file states it: the board and its solution in the top 17 tile rows of the
// layer, the tray's parts in the bottom 19. The file is read by the screens (a TMX map); this
// turns the layer's tile types into the three grids, whatever produced them.
#include <functional>
#include <optional>
#include <string>

#include "games/hex/rules/hex_grid.h"

namespace pjlbx {

struct PassData {
  BoardGrid board;     // 0 no cell, 20 fixed, 1 empty
  BoardGrid solution;  // the tile type of each board cell
  TrayGrid tray;       // 0 or the part id
  bool operator==(const PassData&) const = default;
};

// The layer of a pass file: its size in tiles and the "type" of the tile at (column, row), row 0
// the top row; nothing where there is no tile or the tile carries no type.
struct PassLayer {
  int width = 0, height = 0;
  std::function<std::optional<int>(int column, int row)> typeAt;
};

inline constexpr int kPassLayerMinWidth = kTrayCols;
inline constexpr int kPassLayerMinHeight = kTrayRows;

// False with a reason when the layer cannot hold a pass or the pass could never be won (no empty
// board cell, no part in the tray). A type outside 0..12, or a tile where the grid has no
// hexagon, is no cell.
bool readPass(const PassLayer& layer, PassData& out, std::string* error = nullptr);

}  // namespace pjlbx
