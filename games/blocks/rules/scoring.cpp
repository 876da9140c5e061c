#include "games/blocks/rules/scoring.h"

#include <algorithm>
#include <limits>

namespace freeblock {

int LineBonus(int lines) { return lines >= 1 ? 5 * lines * (lines + 1) : 0; }
int PlacementGain(int cells, int lines) { return cells + LineBonus(lines); }
int PropGain(int lines) { return LineBonus(lines); }
// Whole hundreds only: 250 points pay 2.
int GoldForScore(int score) { return score > 0 ? score / 100 : 0; }

void ScoreState::add(int gain) {
  // A score read back from a save can sit anywhere up to the largest int; it stops there.
  const long long sum = static_cast<long long>(score) + std::max(0, gain);
  score = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
  if (best < score) {
    best = score;
    newRecord = true;
  }
}

}  // namespace freeblock
