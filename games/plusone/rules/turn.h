#pragma once
// One turn of the game, worked out at once so the screen only has to play it back: a tap raises a
// block and costs a life; a group of three or more flows into the tapped block, which gains one
// more point and scores its number times the group's size, and the life comes back (never above
// five); the blocks above the holes fall, new blocks drop in, and every group the fall and the new
// blocks form merges in turn (a chain).
#include <vector>

#include "games/plusone/rules/board.h"
#include "games/plusone/rules/group.h"
#include "games/plusone/rules/number_source.h"

namespace plusone {

// New blocks after a merge carry 1 to 6; a fresh board only 1 to 5.
inline constexpr int kNewBlockMax = 6;
// A chain stops after this many merges, so a number source that keeps handing out the same
// number cannot keep a turn going for ever; groups left over wait for the next tap.
inline constexpr int kMaxChainMerges = 100;

// A block of the group flying one cell closer to the target: it waits waitSteps move times, then
// flies to the centre of `to`.
struct Flight {
  Cell from;
  Cell to;
  int waitSteps = 0;
  friend bool operator==(const Flight&, const Flight&) = default;
};

// A block falling down its column.
struct Drop {
  int column = 0;
  int fromRow = 0;
  int toRow = 0;
  friend bool operator==(const Drop&, const Drop&) = default;
};

// A block dropped in from above the board.
struct NewBlock {
  Cell cell;
  int number = 0;
  friend bool operator==(const NewBlock&, const NewBlock&) = default;
};

struct Score {
  int score = 0;
  int best = 0;
  // Adds points (ignored below 1), stopping at the largest int; true when the best score rose
  // with it.
  bool add(int points);
};

// One merge of a chain and the fall and refill that follow it.
struct MergeStep {
  Group group;
  Cell target;
  int number = 0;        // the target's number before the merge
  int points = 0;        // number times the group's size
  bool lifeRefunded = false;
  int livesAfter = 0;
  int scoreAfter = 0;
  bool bestRaised = false;
  std::vector<Flight> flights;
  std::vector<Drop> drops;
  std::vector<NewBlock> newBlocks;
};

struct TapResult {
  bool accepted = false;  // false: no block there or no life left; nothing changed
  Cell cell;
  int number = 0;         // the tapped block's number after the tap
  int livesAfterTap = 0;
  std::vector<MergeStep> merges;  // empty when the tap formed no group
};

// The game as the rules see it.
struct GameState {
  Board board;  // with the lives
  Score score;
};

// The flights of a group into its first entry: for each distance from the largest down to 1, the
// entries of that distance from the last one back, each flying to the first entry (in discovery
// order) one step closer that is its direct neighbour, after waiting (largest - distance) steps.
std::vector<Flight> PlanFlights(const Group& group);

// Lets every block fall onto the blocks below it, keeping each column's order.
std::vector<Drop> ApplyFall(Board& board);
// Fills every empty cell, column by column from the left and the top cell of a column first,
// with numbers 1 to kNewBlockMax.
std::vector<NewBlock> Refill(Board& board, NumberSource& numbers);

// The lives after a merge gives one back.
int RefundLife(int lives);

// A tap on a cell.
TapResult Tap(GameState& state, Cell cell, NumberSource& numbers);
// Merges the group at target and every group that follows (the tap's chain, or the change
// item's, whose first merge gives no life back when noRefund is set).
std::vector<MergeStep> RunChain(GameState& state, Cell target, bool noRefund, NumberSource& numbers);

// The game-over test after a tap that formed no group.
inline bool OutOfLives(const Board& board) { return board.lives() <= 0; }

}  // namespace plusone
