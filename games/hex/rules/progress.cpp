/*
 * Turns stored numbers and the board into decisions about winning, hints, unlocking and paging.
 * The functions keep no state: callers pass the stored value in and store the result. Many clamp
 * what they read back, so a damaged number still gives a usable index or count.
 */
#include "games/hex/rules/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pjlbx {

// Only value 1 blocks the win; absent cells (0) and fixed cells (20) count as done.
bool isWon(const BoardGrid& board) {
  for (const auto& column : board.v)
    for (int8_t value : column)
      if (value == kEmptyCell) return false;
  return true;
}

bool correctlyPlaced(const BoardGrid& board, const BoardGrid& solution, int id) {
  for (int c = 0; c < kBoardCols; ++c)
    for (int r = 0; r < kBoardRows; ++r)
      if (solution.v[c][r] == id && board.v[c][r] != id) return false;
  return true;
}

int chooseHint(const BoardGrid& board, const BoardGrid& solution,
               const std::array<bool, kIdCount>& hinted) {
  // The loop stops before 12 because that id doubles as the answer for nothing left.
  for (int id = kFirstPart; id < kLastPart; ++id)
    if (!hinted[id] && !correctlyPlaced(board, solution, id)) return id;
  return kNothingToHint;
}

int unlockedAfterWin(int unlocked, int pass) { return unlocked == pass ? pass + 1 : unlocked; }

namespace {
constexpr int kLongestShownTime = 99 * 60 + 59;
}

int bestTimeAfterWin(int stored, int elapsed) {
  const int time = std::max(1, elapsed);
  return stored <= 0 || stored > time ? time : stored;
}

int shownBestTime(int stored) { return std::clamp(stored, 0, kLongestShownTime); }

int ownedHints(int stored) { return std::max(0, stored); }

int addHints(int owned, int added) {
  // Summed in 64 bits, since two large ints would overflow before the cap could apply.
  const int64_t sum = int64_t{ownedHints(owned)} + std::max(0, added);
  return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

// The upper bound is passCount, not the last index: winning index 59 of 60 yields 60.
int unlockedPass(int stored, int passCount) { return std::clamp(stored, 0, std::max(0, passCount)); }

bool hasBox(int passIndex) { return passIndex % 4 == 3; }

// By place in the page: pass 40 pays 5, pass 32 (32 % 20 = 12) pays 2, pass 24 pays 1.
int boxReward(int passNumber) {
  const int inPage = passNumber % kPassesPerPage;
  if (inPage == 0) return 5;
  if (inPage == 12 || inPage == 16) return 2;
  return 1;
}

bool isLastPass(PassRef current, int passCount) {
  return current.level == kDifficulties - 1 && current.pass + 1 >= passCount;
}

std::optional<PassRef> nextPass(PassRef current, int passCount) {
  if (current.pass < passCount - 1) return PassRef{current.level, current.pass + 1};
  if (current.level < kDifficulties - 1) return PassRef{current.level + 1, 0};
  return std::nullopt;
}

// Stored 0 and 1 become 1 and 2; stored 2 asks for the ad and starts again at 0.
StitialStep countStitial(int stored) {
  if (stored >= 2) return {0, true};
  return {stored + 1, false};
}

int downloadedPassCount(int addedBlocks, const std::function<bool(int)>& holds) {
  // More blocks than an int of passes can count hold no more files than that.
  constexpr int kMostBlocks = (std::numeric_limits<int>::max() - kBuiltInPasses) / kPassesPerPage;
  const int announced = kBuiltInPasses + kPassesPerPage * std::clamp(addedBlocks, 0, kMostBlocks);
  int held = 0;
  while (held < announced && holds && holds(held + 1)) ++held;
  // Counting ends at the first gap: passes 1 to 47 give 40, even if number 49 exists.
  return held / kPassesPerPage * kPassesPerPage;
}

int offeredPassCount(int stored, int held) {
  // Stored 95 counts as 80; with 65 files held, the smaller 60 is offered.
  const int count = stored >= kPassesPerPage ? stored / kPassesPerPage * kPassesPerPage : kBuiltInPasses;
  const int files = std::max(0, held) / kPassesPerPage * kPassesPerPage;
  return std::min(count, files);
}

int shownPage(int stored, int passCount) {
  const int passes = std::max(0, passCount);
  const int pages = passes / kPassesPerPage + (passes % kPassesPerPage != 0);
  return std::clamp(stored, 0, std::max(0, pages - 1));
}

int shownPass(int stored, int passCount) { return std::clamp(stored, 0, std::max(1, passCount) - 1); }

// Index 27 is place 7 of page 1: column 3, row 1.
PageSlot pageSlot(int i) {
  const int inPage = i % kPassesPerPage;
  return {i / kPassesPerPage, inPage % 4, inPage / 4};
}

bool isTap(float moved, bool hasMoved) { return !hasMoved || std::fabs(moved) < 3; }

int pageAfterSwipe(int page, int pages, float dx) {
  if (dx >= 50 && page > 0) return page - 1;
  if (dx <= -50 && page < pages - 1) return page + 1;
  return page;
}

}  // namespace pjlbx
