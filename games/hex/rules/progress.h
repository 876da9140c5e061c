#pragma once
// What a pass's outcome changes: the win test, the hint choice, unlocking, best times, treasure
// boxes, the next pass, interstitial counting and the number of passes a difficulty offers.
#include <array>
#include <functional>
#include <optional>

#include "games/hex/rules/hex_grid.h"

namespace pjlbx {

inline constexpr int kDifficulties = 4;        // easy, medium, hard, challenge
inline constexpr int kBuiltInPasses = 60;      // per difficulty
inline constexpr int kPassesPerPage = 20;
inline constexpr int kNothingToHint = kLastPart;  // 12: the hint part when nothing is left

// Won when no board cell is left empty; where the parts lie does not matter.
bool isWon(const BoardGrid& board);

// Every solution cell of the part holds it on the board (true for an id with no solution cell).
bool correctlyPlaced(const BoardGrid& board, const BoardGrid& solution, int id);

// The first part 2..11 neither hinted nor correctly placed; 12 when there is none. Part 12 is
// never hinted.
int chooseHint(const BoardGrid& board, const BoardGrid& solution,
               const std::array<bool, kIdCount>& hinted);

// The highest unlocked pass after winning pass p: the next one opens only when p was the newest.
int unlockedAfterWin(int unlocked, int pass);

// The stored best time after a win in elapsed seconds (0 stored means none yet, and so does a
// damaged negative value). A win inside the first second counts as one second, since 0 would
// read back as no time at all.
int bestTimeAfterWin(int stored, int elapsed);
// A stored best time as shown: no time (0) for a damaged negative value, at most 99:59.
int shownBestTime(int stored);

// Hints owned, read back: never below 0. Adding saturates instead of wrapping to a negative
// count.
int ownedHints(int stored);
int addHints(int owned, int added);

// The highest unlocked pass index read back, kept within the difficulty's passes.
int unlockedPass(int stored, int passCount);

// Every fourth pass carries a box; what it pays, by pass number (from 1).
bool hasBox(int passIndex);
int boxReward(int passNumber);

struct PassRef {
  int level = 0, pass = 0;  // indices from 0
  bool operator==(const PassRef&) const = default;
};
// The pass after (level, pass) given the pass counts; nothing after the last challenge pass.
std::optional<PassRef> nextPass(PassRef current, int passCount);
bool isLastPass(PassRef current, int passCount);

// Return and reset presses: every third one asks for an interstitial.
struct StitialStep {
  int count = 0;
  bool showAd = false;
};
StitialStep countStitial(int stored);

// The pass count a downloaded package announces (60 + 20 per added block, however large or
// negative the announced number), cut down to the passes the update folder really holds, in
// whole pages. holds(n) tells whether pass number n
// (from 1) of the difficulty exists there.
int downloadedPassCount(int addedBlocks, const std::function<bool(int passNumber)>& holds);

// The passes a difficulty offers: the stored count in whole pages (60 when it is damaged or
// below one page), and never more than the pass files held, in whole pages; none when the files
// fill no page (a level pack in use that brought none of the difficulty: the list says so rather
// than offering buttons that cannot open).
int offeredPassCount(int stored, int held);
// The list page shown for a stored page, kept within the pages that passCount fills (0 when
// there are none), and a stored pass index kept within the passes (0 when there are none).
int shownPage(int stored, int passCount);
int shownPass(int stored, int passCount);

// Buttons of a page of the pass list: page, column and row of pass index i.
struct PageSlot {
  int page = 0, column = 0, row = 0;
};
PageSlot pageSlot(int passIndex);

// A press on a pass button is a tap when the finger moved less than 3 px (or not at all); a
// release at least 50 px away from the start turns the page.
bool isTap(float movedSinceFirstMove, bool moved);
int pageAfterSwipe(int page, int pages, float dx);

}  // namespace pjlbx
