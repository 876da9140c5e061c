#pragma once
// Points and gold: a placement earns its cells plus a bonus that grows with the lines it clears
// at once; lines cleared by the add-cell or delete-cell prop earn only the bonus.
namespace freeblock {

// 5 * L * (L + 1): 10, 30, 60, 100, 150 for one to five lines; 0 for none.
int LineBonus(int lines);
int PlacementGain(int cells, int lines);
int PropGain(int lines);
// Gold paid at game over.
int GoldForScore(int score);

struct ScoreState {
  int score = 0;
  int best = 0;
  bool newRecord = false;
  // Adds gain (a negative gain adds nothing), saturating at the largest int; raises best (and
  // the new-record flag) once the score passes it.
  void add(int gain);
};

}  // namespace freeblock
