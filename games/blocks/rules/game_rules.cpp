/*
 * Stops at the first tray piece that fits; empty slots and unknown ids are skipped, so an empty
 * tray gives true.
 */
#include "games/blocks/rules/game_rules.h"

namespace freeblock {

bool NoTrayPieceFits(const Board& board, const Tray& tray) {
  for (int id : tray) {
    if (id == 0) continue;
    const std::optional<ShapeDef> piece = ShapeById(id);
    if (piece && CheckShapsIntoGame(board, *piece)) return false;
  }
  return true;
}

}  // namespace freeblock
