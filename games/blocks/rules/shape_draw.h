#pragma once
// The weighted random draw of new tray pieces.
#include <functional>
#include <vector>

#include "games/blocks/rules/mode_record.h"

namespace freeblock {

struct DrawEntry {
  int shapeId = 0;
  int weight = 0;
};

struct DrawSet {
  std::vector<DrawEntry> entries;
  int total = 0;
};

// Every pair of the mode's draw list up to the first id 0, in list order, with the sum of weights.
DrawSet ShapeFromat(const GameSetMode& mode);

// A uniform integer in [lo, hi], both inclusive.
using RandomRange = std::function<int(int lo, int hi)>;

// The entry whose weight band [sum - weight, sum) holds r (r in 0 .. total - 1). When no band
// holds r, a uniformly random entry (through random); 0 for an empty set.
int PickShapeId(const DrawSet& set, int r, const RandomRange& random);
// A fresh draw: r from random over 0 .. total - 1, then PickShapeId.
int DrawShapeId(const DrawSet& set, const RandomRange& random);

}  // namespace freeblock
