// Progress rules: unlocking passes and difficulties on a win, first-finish gold, the next-pass
// button, pass counts from a downloaded package, the stored pass page, and the hint prices.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "games/starlink/rules/star_store.h"

namespace starlink {

// Every number read back from the store is clamped to what it can mean there: a damaged or
// hostile value must neither overflow a sum nor make a screen build without end.

// No difficulty ever has more passes than this, whatever a store or a package says.
inline constexpr int kMaxPassCount = 10000;

// The stored pass count of the difficulty, within 0 and what its map files hold (`held`, which
// the caller knows from the files).
int PassCount(StarStore& store, int level, int held);
// Passes won in order (the index of the next pass to play), within 0 and the pass count.
int PassesWon(StarStore& store, int level, int passes);
// The highest open difficulty: the first three are always open.
int OpenLevel(StarStore& store);
int HintsOwned(StarStore& store);
// Adds hints (a negative count spends them), never below 0 and saturating at INT_MAX.
void AddHints(StarStore& store, int count);

// The clock of a pass in whole seconds: never negative (a clock set back) and never past
// INT_MAX (a clock far ahead).
int ElapsedSeconds(long long now, long long start);

// A won pass: the next pass of the difficulty unlocks when this was the newest one, and from
// pass 20 on difficulty 2 opens 3 and 3 opens 4.
void UnlockOnWin(StarStore& store, int level, int pass, int passes);

// Gold paid for finishing the pass: the difficulty's first-finish gold the first time, else 0.
// Marks the pass as paid.
int TakeFirstFinishGold(StarStore& store, int level, int pass);

// Everything a win earns, stored at the moment of the win: the next pass opened and the
// first-finish flag set. Gives the first-finish gold the caller pays at once (0 on a replay).
int RecordWin(StarStore& store, int level, int pass, int passes);

struct NextPassResult {
  int level = 0;
  int pass = 0;
  bool allDone = false;  // the last pass of the last difficulty was already reached
};
// The next-pass button after a win; stores the pass moved to and opens the next difficulty when
// it moves there. passes: the pass count of `level`.
NextPassResult NextPass(StarStore& store, int level, int pass, int passes);

// The pass counts of an installed package by grid size, each what the package holds (0 when it
// holds none: once a package is in use every pass loads from it). A difficulty whose size is
// missing keeps its count. Gives, per difficulty, whether it gained passes.
std::map<int, bool> ApplyPackageCounts(StarStore& store, const std::map<int, int>& countsBySize);

// How many passes of the n x n grid a downloaded package really holds: the run from the first
// pass whose map entries read as sound passes, at most limit (and kMaxPassCount). read(file name)
// gives a map file of the package's folder, nothing when absent; each file is read and parsed
// once. A package's counts are cut down to this, whatever its announcement says.
int PassesHeldInPackage(int n, int limit, const std::function<std::optional<std::string>(const std::string&)>& read);

// Pass pages of 30.
inline constexpr int kPassesPerPage = 30;
inline int PageCount(int passes) { return passes <= 0 ? 1 : (passes - 1) / kPassesPerPage + 1; }
// The stored page of the pass list (a key family another game also writes, with other page
// sizes), clamped to this difficulty's pages.
int StoredPage(StarStore& store, int level, int passes);

// The page a swipe of dx units moves to: 50 or more to the right goes back a page, 50 or more
// to the left forward, within the pages; shorter swipes stay.
int PageAfterSwipe(int page, int pages, float dx);
// A press whose movement stayed under 3 units is a tap.
inline bool IsTap(float moved) { return moved < 3 && moved > -3; }

// Where pass button i sits on its page: 5 columns by 6 rows.
struct PassSlot {
  int page, column, row;
  float x, y;
};
PassSlot PassSlotOf(int pass);

// Hint prices: one hint from inside the game, and the shop's offers.
inline constexpr int kHintPrice = 10;
struct ShopOffer {
  int tag;
  int price;
  int hints;
};
inline constexpr ShopOffer kShopOffers[] = {{81, 10, 1}, {82, 100, 12}};
const ShopOffer* OfferOfTag(int tag);

}  // namespace starlink
