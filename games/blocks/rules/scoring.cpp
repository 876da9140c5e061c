/*
 * Computes line bonuses and gold, and keeps the running score with its best.
 */
#include "games/blocks/rules/scoring.h"

namespace freeblock {

int LineBonus(int lines) { return lines >= 1 ? 5 * lines * (lines + 1) : 0; }
int PlacementGain(int cells, int lines) { return cells + LineBonus(lines); }
int PropGain(int lines) { return LineBonus(lines); }
// Whole hundreds only: 250 points pay 2.
int GoldForScore(int score) { return score > 0 ? score / 100 : 0; }

void ScoreState::add(int gain) {
  score += gain;
  // Equalling the best is not a new record.
  if (best < score) {
    best = score;
    newRecord = true;
  }
}

}  // namespace freeblock
