/*
 * Turns the tile types of a layer into the board, solution and tray grids, flipping rows because
 * tiles count from the top and grids from the bottom.
 */
#include "games/hex/rules/pass_data.h"

namespace pjlbx {
namespace {

// An empty typeAt counts as no tile. The 0 to 12 limit also keeps the later casts to int8_t
// lossless.
std::optional<int> knownType(const PassLayer& layer, int column, int row) {
  std::optional<int> t = layer.typeAt ? layer.typeAt(column, row) : std::nullopt;
  if (t && (*t < 0 || *t > kLastPart)) return std::nullopt;
  return t;
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool readPass(const PassLayer& layer, PassData& out, std::string* error) {
  // Cleared first and filled only at the end, so a failed read leaves an empty pass.
  out = PassData{};
  if (layer.width < kPassLayerMinWidth || layer.height < kPassLayerMinHeight)
    return fail(error, "the layer is " + std::to_string(layer.width) + " x " +
                           std::to_string(layer.height) + " tiles, a pass needs at least " +
                           std::to_string(kPassLayerMinWidth) + " x " +
                           std::to_string(kPassLayerMinHeight));
  PassData pass;
  bool empty = false, parts = false;
  for (int c = 0; c < kBoardCols; ++c)
    for (int r = 0; r < kBoardRows; ++r) {
      if (!BoardGrid::hasHex(c, r)) continue;
      // Board row 0 is tile row 16.
      const std::optional<int> t = knownType(layer, c, kBoardRows - 1 - r);
      if (!t) continue;
      pass.solution.set(c, r, static_cast<int8_t>(*t));
      // A blank is 0 in the solution, just like no cell; only the board's kFixedCell tells them
      // apart.
      pass.board.set(c, r, *t >= kFirstPart ? kEmptyCell : kFixedCell);
      empty = empty || *t >= kFirstPart;
    }
  for (int c = 0; c < kTrayCols; ++c)
    for (int r = 0; r < kTrayRows; ++r) {
      if (!TrayGrid::hasHex(c, r)) continue;
      const std::optional<int> t = knownType(layer, c, layer.height - 1 - r);
      if (!t || *t < kFirstPart) continue;
      pass.tray.set(c, r, static_cast<int8_t>(*t));
      parts = true;
    }
  if (!empty) return fail(error, "the board has no cell to fill");
  if (!parts) return fail(error, "the tray holds no part");
  out = pass;
  return true;
}

}  // namespace pjlbx
