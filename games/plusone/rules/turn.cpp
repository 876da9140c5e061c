/*
 * Works out a whole turn on the GameState at once and returns a record of each step for playback.
 * Tap raises the block and takes a life, then hands over to RunChain if a group formed. RunChain
 * repeats merge, fall and refill until no group is left or the limit is reached, so each recorded
 * step describes the board as it was at that moment, not the final one.
 */
#include "games/plusone/rules/turn.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace plusone {

// Equalling the best score is not a rise: with best 90, going from 80 to 90 returns false and
// going to 91 returns true.
bool Score::add(int points) {
  if (points < 1) return false;
  // A score read back from a save may already be near the top: it stops there.
  const long long sum = (long long)score + points;
  score = sum > INT_MAX ? INT_MAX : int(sum);
  if (score <= best) return false;
  best = score;
  return true;
}

std::vector<Flight> PlanFlights(const Group& group) {
  std::vector<Flight> flights;
  const auto& entries = group.entries;
  // The farthest blocks leave first. With a largest distance of 2, blocks at distance 2 wait 0
  // move times and those at distance 1 wait 1, so the outer blocks have arrived before the inner
  // ones move on. Distance 0, the target, never flies.
  for (int d = group.largestDistance; d >= 1; --d) {
    for (size_t i = entries.size(); i-- > 0;) {
      if (entries[i].distance != d) continue;
      for (const GroupEntry& closer : entries) {
        if (closer.distance != d - 1) continue;
        const int dc = closer.cell.column - entries[i].cell.column;
        const int dr = closer.cell.row - entries[i].cell.row;
        // A squared length of 1 means a direct neighbour. Entries one step closer can also lie
        // elsewhere in the group, and flying to those would cross other cells.
        if (dc * dc + dr * dr != 1) continue;
        flights.push_back({entries[i].cell, closer.cell, group.largestDistance - d});
        break;
      }
    }
  }
  return flights;
}

std::vector<Drop> ApplyFall(Board& board) {
  std::vector<Drop> drops;
  for (int column = 0; column < kColumns; ++column) {
    // The landing row never passes the row being read, so no unread block is overwritten. A column
    // 3, 0, 0, 5, 2 from the bottom becomes 3, 5, 2, 0, 0 with drops from row 3 to 1 and from row
    // 4 to 2.
    int landing = 0;
    for (int row = 0; row < kRows; ++row) {
      if (board.isEmpty(column, row)) continue;
      if (row != landing) {
        drops.push_back({column, row, landing});
        board.set(column, landing, board.at(column, row));
        board.set(column, row, 0);
      }
      ++landing;
    }
  }
  return drops;
}

std::vector<NewBlock> Refill(Board& board, NumberSource& numbers) {
  std::vector<NewBlock> blocks;
  for (int column = 0; column < kColumns; ++column) {
    // Stops at the first block met from the top, so holes below a block are not filled; ApplyFall
    // must have packed the columns first.
    for (int row = kRows - 1; row >= 0 && board.isEmpty(column, row); --row) {
      const int number = numbers.draw(1, kNewBlockMax);
      board.set(column, row, number);
      blocks.push_back({{column, row}, number});
    }
  }
  return blocks;
}

int RefundLife(int lives) { return std::min(lives + 1, kMaxLives); }

std::vector<MergeStep> RunChain(GameState& state, Cell target, bool noRefund, NumberSource& numbers) {
  std::vector<MergeStep> steps;
  Board& board = state.board;
  std::optional<Cell> next = target;
  while (next && int(steps.size()) < kMaxChainMerges) {
    MergeStep step;
    step.group = FindGroup(board, *next);
    if (!step.group.merges()) break;
    step.target = *next;
    step.number = board.at(*next);
    step.flights = PlanFlights(step.group);
    // Flights are planned before this clearing and start from every group cell except the target,
    // which stays to take the raised number.
    for (const Flight& f : step.flights) board.set(f.from, 0);
    // Only the first merge of the chain can go without a refund; later ones give a life back even
    // when noRefund is set.
    step.lifeRefunded = !(noRefund && steps.empty());
    if (step.lifeRefunded) board.setLives(RefundLife(board.lives()));
    // Points use the number before the merge raises it: three blocks of 4 score 12 and leave a 5.
    step.points = step.number * int(step.group.entries.size());
    board.set(*next, std::min(step.number + 1, kMaxNumber));
    step.bestRaised = state.score.add(step.points);
    step.scoreAfter = state.score.score;
    step.livesAfter = board.lives();
    step.drops = ApplyFall(board);
    step.newBlocks = Refill(board, numbers);
    steps.push_back(std::move(step));
    next = FindMergingCell(board);
  }
  return steps;
}

TapResult Tap(GameState& state, Cell cell, NumberSource& numbers) {
  TapResult result;
  result.cell = cell;
  Board& board = state.board;
  if (!IsOnBoard(cell.column, cell.row) || board.isEmpty(cell.column, cell.row)) return result;
  if (OutOfLives(board)) return result;
  result.accepted = true;
  // A block already at kMaxNumber keeps its number, yet the tap still costs a life.
  result.number = std::min(board.at(cell) + 1, kMaxNumber);
  board.set(cell, result.number);
  board.setLives(board.lives() - 1);
  result.livesAfterTap = board.lives();
  // The life is already spent here, so a merge repays it: 5 lives go to 4 and back to 5, and a
  // last life spent on a merging tap does not end the game.
  if (FindGroup(board, cell).merges()) result.merges = RunChain(state, cell, false, numbers);
  return result;
}

}  // namespace plusone
