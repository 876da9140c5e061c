/*
 * Turns a mode's weighted list into a DrawSet and draws shape ids from it, with chances in
 * proportion to the weights.
 */
#include "games/blocks/rules/shape_draw.h"

namespace freeblock {

DrawSet ShapeFromat(const GameSetMode& mode) {
  DrawSet set;
  for (const auto& [id, weight] : mode.drawList) {
    if (id == 0) break;
    set.entries.push_back({id, weight});
    set.total += weight;
  }
  return set;
}

int PickShapeId(const DrawSet& set, int r, const RandomRange& random) {
  if (set.entries.empty()) return 0;
  int sum = 0;
  for (const DrawEntry& e : set.entries) {
    sum += e.weight;
    // With weights 3, 5, 2 and r = 4, sum is 3, then 8; 8 - 4 = 4 is within weight 5, so the
    // second entry wins.
    if (e.weight >= sum - r && sum - r > 0) return e.shapeId;
  }
  const int k = random ? random(0, int(set.entries.size()) - 1) : 0;
  const size_t index = (k >= 0 && size_t(k) < set.entries.size()) ? size_t(k) : 0;
  return set.entries[index].shapeId;
}

int DrawShapeId(const DrawSet& set, const RandomRange& random) {
  const int r = (random && set.total > 0) ? random(0, set.total - 1) : 0;
  return PickShapeId(set, r, random);
}

}  // namespace freeblock
