// Unlocking, first-finish gold, the next-pass button, package counts and the stored page.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "games/starlink/rules/star_geometry.h"
#include "games/starlink/rules/star_progress.h"

namespace starlink {
namespace {

TEST(StarProgress, WinsUnlockTheNextPassAndLaterDifficulties) {
  MemoryStarStore store;
  UnlockOnWin(store, 0, 0, 50);
  EXPECT_EQ(store.GetInt(keys::HasPassNum(0), -1), 1);
  UnlockOnWin(store, 0, 0, 50);  // a replay of an old pass unlocks nothing more
  EXPECT_EQ(store.GetInt(keys::HasPassNum(0), -1), 1);
  UnlockOnWin(store, 0, 5, 50);  // not the newest pass
  EXPECT_EQ(store.GetInt(keys::HasPassNum(0), -1), 1);
  store.SetInt(keys::HasPassNum(0), 50);
  UnlockOnWin(store, 0, 50, 50);  // never past the pass count
  EXPECT_EQ(store.GetInt(keys::HasPassNum(0), -1), 50);

  // Difficulty 0 and 1 never open anything; 2 opens 3 from pass 20 on, and 3 opens 4.
  UnlockOnWin(store, 1, 30, 50);
  EXPECT_EQ(OpenLevel(store), 2);
  UnlockOnWin(store, 2, 18, 50);
  EXPECT_EQ(OpenLevel(store), 2);
  UnlockOnWin(store, 2, 19, 50);
  EXPECT_EQ(OpenLevel(store), 3);
  UnlockOnWin(store, 3, 19, 50);
  EXPECT_EQ(OpenLevel(store), 4);
  UnlockOnWin(store, 4, 49, 50);
  EXPECT_EQ(OpenLevel(store), 4);
}

// A win stores all it earns at once: the screen that shows it may never open.
TEST(StarProgress, AWinRecordsTheNextPassTheFlagAndTheGoldTogether) {
  MemoryStarStore store;
  EXPECT_EQ(RecordWin(store, 1, 0, 50), 6);
  EXPECT_EQ(store.GetInt(keys::HasPassNum(1), -1), 1);
  EXPECT_TRUE(store.GetBool(keys::HasFinish(1, 0), false));
  EXPECT_EQ(RecordWin(store, 1, 0, 50), 0) << "a replay pays nothing";
  EXPECT_EQ(store.GetInt(keys::HasPassNum(1), -1), 1);
}

// Values a damaged store (or a hostile edit) can hold, each read back within its meaning and
// every sum saturating: no overflow for the sanitizer to find, no list without end.
TEST(StarProgress, DamagedStoredNumbersAreClampedWhereTheyAreRead) {
  struct Case {
    int stored;
    int hints, hintsAfterTwelve, hintsAfterSpending;
    int passCount, won;
  };
  const Case cases[] = {
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX - 1, 100, 100},
      {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX - 11, 100, 100},
      {INT_MIN, 0, 12, 0, 0, 0},
      {-1, 0, 12, 0, 0, 0},
      {7, 7, 19, 6, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MemoryStarStore store;
    store.SetInt(keys::kHintNum, c.stored);
    EXPECT_EQ(HintsOwned(store), c.hints);
    AddHints(store, 12);
    EXPECT_EQ(HintsOwned(store), c.hintsAfterTwelve);
    store.SetInt(keys::kHintNum, c.stored);
    AddHints(store, -1);
    EXPECT_EQ(HintsOwned(store), c.hintsAfterSpending);
    // The files hold 100 passes: a count never goes past them, nor below 0.
    store.SetInt(keys::PassNum(0), c.stored);
    EXPECT_EQ(PassCount(store, 0, 100), c.passCount);
    store.SetInt(keys::HasPassNum(0), c.stored);
    EXPECT_EQ(PassesWon(store, 0, PassCount(store, 0, 100)), c.won);
    // A win and the next-pass button on such values stay in range.
    UnlockOnWin(store, 0, c.won, PassCount(store, 0, 100));
    const int after = store.GetInt(keys::HasPassNum(0), 0);
    EXPECT_TRUE(after == c.stored || (after == c.won + 1 && after <= c.passCount)) << after;
    store.SetInt(keys::kOpenLevel, c.stored);
    EXPECT_GE(OpenLevel(store), 2);
    EXPECT_LE(OpenLevel(store), 4);
  }
  // More than any files could hold: the pass count stops at the game's own limit.
  MemoryStarStore store;
  store.SetInt(keys::PassNum(2), 1000000);
  EXPECT_EQ(PassCount(store, 2, INT_MAX), kMaxPassCount);
  ApplyPackageCounts(store, {{8, INT_MAX}});
  EXPECT_EQ(store.GetInt(keys::PassNum(2), 0), kMaxPassCount);
  // The clock of a pass: set back or pushed far ahead, never negative or overflowing.
  EXPECT_EQ(ElapsedSeconds(100, 160), 0);
  EXPECT_EQ(ElapsedSeconds(160, 100), 60);
  EXPECT_EQ(ElapsedSeconds(LLONG_MAX, 0), INT_MAX);
  EXPECT_EQ(ElapsedSeconds(LLONG_MAX, LLONG_MIN), INT_MAX);
  EXPECT_EQ(ElapsedSeconds(LLONG_MIN, LLONG_MAX), 0);
}

// The call both answers and records: the first one for a level and pass returns the gold, a repeat
// returns 0. The amount depends on the level, here 5 for level 0, 8 for level 2 and 10 for level
// 4.
TEST(StarProgress, FirstFinishGoldIsPaidOncePerPass) {
  MemoryStarStore store;
  EXPECT_EQ(TakeFirstFinishGold(store, 2, 7), 8);
  EXPECT_EQ(TakeFirstFinishGold(store, 2, 7), 0);
  EXPECT_EQ(TakeFirstFinishGold(store, 2, 8), 8);
  EXPECT_EQ(TakeFirstFinishGold(store, 4, 0), 10);
  EXPECT_EQ(TakeFirstFinishGold(store, 0, 0), 5);
}

TEST(StarProgress, NextPassMovesOnAndOpensTheNextDifficulty) {
  MemoryStarStore store;
  auto r = NextPass(store, 1, 3, 50);
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.pass, 4);
  EXPECT_EQ(store.GetInt(keys::kLastPass, -1), 4);
  r = NextPass(store, 2, 49, 50);
  EXPECT_EQ(r.level, 3);
  EXPECT_EQ(r.pass, 0);
  EXPECT_EQ(OpenLevel(store), 3);
  EXPECT_EQ(store.GetInt(keys::kLastLevel, -1), 3);
  r = NextPass(store, 4, 49, 50);
  EXPECT_TRUE(r.allDone);
}

TEST(StarProgress, PackageCountsAreWhatThePackHoldsAndOnlyWhatTheyName) {
  MemoryStarStore store;
  store.SetInt(keys::PassNum(1), 80);
  // 5 x 5 grows; the pack holds no 6 x 6 pass, so none can load; 8 x 8 is missing and keeps its count.
  const auto grew = ApplyPackageCounts(store, {{5, 100}, {6, 0}, {9, 50}});
  EXPECT_EQ(PassCount(store, 0, kMaxPassCount), 100);
  EXPECT_EQ(PassCount(store, 1, kMaxPassCount), 0);
  EXPECT_EQ(PassCount(store, 2, kMaxPassCount), 50);
  EXPECT_FALSE(store.Has(keys::PassNum(2)));
  EXPECT_TRUE(grew.at(0));
  EXPECT_FALSE(grew.at(1));
  EXPECT_FALSE(grew.at(3));
  EXPECT_TRUE(store.GetBool(keys::PassNew(0), false));
  EXPECT_FALSE(store.GetBool(keys::PassNew(3), false));
}

TEST(StarProgress, PackageCountsAreCutToThePassesThePackageHolds) {
  // Pass 1 of the shipped 5 x 5 file stands in for every pass of a file.
  std::ifstream shipped(std::string(TESSERA_SOURCE_DIR) + "/content/levels/starlink/starLinkMap5.json");
  std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  // The entry is expected on a line of its own. Skipping the newline and stopping before the next
  // one leaves the entry with its trailing comma, which the cut at the last ']' below removes. An
  // unreadable file leaves the text empty and fails the assertion.
  const size_t first = text.find("\n[1,");
  ASSERT_NE(first, std::string::npos);
  const std::string pass = text.substr(first + 1, text.find('\n', first + 1) - first - 1);  // "[1,5,...],"
  auto file = [&](int passes) {
    std::string out = "[[0,5,\"\",\"\"]";
    for (int i = 0; i < passes; ++i) out += "," + pass.substr(0, pass.rfind(']') + 1);
    return out + "]";
  };
  std::map<std::string, std::string> folder = {{"starLinkMap5.json", file(50)}, {"starLinkMap5_0.json", file(7)}};
  // Stands in for the disk; nullopt means there is no such file. It captures the folder by
  // reference, so the change to the first file further down is seen.
  auto read = [&](const std::string& name) -> std::optional<std::string> {
    auto it = folder.find(name);
    if (it == folder.end()) return std::nullopt;
    return it->second;
  };
  // Passes 0 to 49 come from the first file and 50 to 56 from the second, so 50 + 7 = 57.
  EXPECT_EQ(PassesHeldInPackage(5, 100, read), 57) << "100 announced, 57 held";
  EXPECT_EQ(PassesHeldInPackage(5, 30, read), 30);
  EXPECT_EQ(PassesHeldInPackage(6, 100, read), 0) << "no file of that size";
  folder["starLinkMap5.json"] = file(20);
  EXPECT_EQ(PassesHeldInPackage(5, 100, read), 20) << "the first file ends the run early";
}

// A page holds 30 passes and a part-filled one counts, so 31 passes need two pages. The stored
// page is brought into 0 to PageCount - 1: with 50 passes, 4 becomes 1 and -3 becomes 0.
TEST(StarProgress, StoredPageIsClampedToThisGamesPages) {
  MemoryStarStore store;
  EXPECT_EQ(PageCount(50), 2);
  EXPECT_EQ(PageCount(30), 1);
  EXPECT_EQ(PageCount(31), 2);
  EXPECT_EQ(StoredPage(store, 0, 50), 0);
  store.SetInt(keys::CurPage(0), 1);
  EXPECT_EQ(StoredPage(store, 0, 50), 1);
  store.SetInt(keys::CurPage(0), 4);  // written by the other game's longer list
  EXPECT_EQ(StoredPage(store, 0, 50), 1);
  store.SetInt(keys::CurPage(0), -3);
  EXPECT_EQ(StoredPage(store, 0, 50), 0);
}

// An empty store already grants 8 hints. An unknown tag yields a null pointer, hence the assertion
// before the first offer is read.
TEST(StarProgress, OffersAndHints) {
  MemoryStarStore store;
  EXPECT_EQ(HintsOwned(store), 8);
  ASSERT_NE(OfferOfTag(81), nullptr);
  EXPECT_EQ(OfferOfTag(81)->price, 10);
  EXPECT_EQ(OfferOfTag(82)->hints, 12);
  EXPECT_EQ(OfferOfTag(83), nullptr);
}

TEST(StarGeometry, TouchesFindTheirCells) {
  const auto g = BoardGeometry::ForGrid(10);
  EXPECT_DOUBLE_EQ(g.cell, 68);
  for (int x : {0, 4, 9})
    for (int y : {0, 5, 9}) {
      const auto cell = g.CellAt(g.CentreX(x), g.CentreY(y));
      ASSERT_TRUE(cell.has_value());
      EXPECT_EQ(*cell, (StarPos{x, y}));
    }
  // One and a half cells from an edge row's centre is a full cell beyond the board, which is
  // refused. A touch 0.8 of a cell away, 0.3 past the edge, still counts as the edge row further
  // down.
  EXPECT_FALSE(g.CellAt(360, g.CentreY(0) - g.cell * 1.5).has_value());
  EXPECT_FALSE(g.CellAt(360, g.CentreY(9) + g.cell * 1.5).has_value());
  EXPECT_EQ(g.CellAt(-50, g.CentreY(3))->x, 0);  // columns clamp
  EXPECT_EQ(g.CellAt(g.CentreX(0), g.CentreY(0) - g.cell * 0.8)->y, 0);
  const auto t = BoardGeometry::ForTutorial();
  EXPECT_EQ(*t.CellAt(82, 290), (StarPos{0, 0}));
}

}  // namespace
}  // namespace starlink
