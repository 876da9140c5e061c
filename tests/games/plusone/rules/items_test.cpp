/*
 * Table-driven checks of the item and reward rules, each a plain call with numbers in and a number
 * or flag out, so the tests share no state and can run in any order. The tables concentrate on
 * limits: the last allowed use, the ends of int and the scores on either side of a reward step.
 */
#include <gtest/gtest.h>

#include <climits>

#include "games/plusone/rules/game_items.h"

namespace plusone {
namespace {

TEST(ItemPrice, EachItemByUses) {
  struct Case { ItemId id; int prices[3]; };
  const Case cases[] = {
      {ItemId::MagicColor, {40, 40, 40}}, {ItemId::Break, {20, 30, 40}},
      {ItemId::PauseTime, {20, 40, 80}},  {ItemId::Half, {50, 100, 150}},
      {ItemId::Refresh, {40, 40, 40}},    {ItemId::Undo, {5, 5, 5}},
  };
  for (const Case& c : cases)
    for (int uses = 0; uses < 3; ++uses)
      EXPECT_EQ(ItemPrice(c.id, uses), c.prices[uses]) << Item(c.id).key << " uses " << uses;
  // Its price doubles from 20 with each use, so 40 uses would mean 20 * 2^40, far beyond int.
  EXPECT_GT(ItemPrice(ItemId::PauseTime, 40), 0);  // doubling stops short of overflowing
}

TEST(ItemUse, ThreeUsesAGame) {
  EXPECT_TRUE(CanUseItem(0));
  EXPECT_TRUE(CanUseItem(2));
  EXPECT_FALSE(CanUseItem(3));
  EXPECT_FALSE(CanUseItem(-1));
}

TEST(ItemPresses, CountOnFromWhatIsStoredAndStopAtTheTop) {
  const std::pair<int, int> cases[] = {{0, 1}, {41, 42}, {-7, 1}, {INT_MIN, 1}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}};
  for (auto [stored, next] : cases) EXPECT_EQ(CountItemPress(stored), next) << stored;
}

TEST(RewardGold, ByModeAndScore) {
  struct Case { int mode, score, gold; };
  // Mode 11 pays for full steps of 500: 499 gives 0 and 1999 gives 3. A score of -500 must give 0,
  // not -1.
  const Case cases[] = {{11, 499, 0}, {11, 500, 1}, {11, 1999, 3}, {9, 1000, 2}, {1, 1999, 1},
                        {2, 1000, 2}, {3, 5999, 1}, {8, 6000, 2}, {4, 5000, 2}, {42, 3000, 3},
                        {11, -500, 0}};
  for (const Case& c : cases) EXPECT_EQ(RewardGold(c.mode, c.score), c.gold) << c.mode << " " << c.score;
}

}  // namespace
}  // namespace plusone
