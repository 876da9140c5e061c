// Click plus one's change item through the driver: the item dialog and its price, the checks,
// the number row, and the merge it makes, which gives no life back.
#include "plusone_session.h"

namespace plusonetest {
namespace {

constexpr int kItemX = 628, kItemY = 880;
constexpr int kUseX = 488, kUseY = 412;
constexpr int kCancelX = 232, kCancelY = 412;
int NumberX(int n) { return 72 + (n - 1) * 144; }
constexpr int kNumberY = 900;

TEST(PlusOneItem, TheChangeItemsMergeCostsFortyGoldAndGivesNoLifeBack) {
  PlusOneSession s;
  s.openBoard(NineBoard(4));
  s.tap(kItemX, kItemY);
  ASSERT_TRUE(s.visible("N2048_GameItemUI"));
  EXPECT_EQ(s.text("txt_item_title"), "Change");
  EXPECT_EQ(s.text("txt_item_price"), "Price: 40 gold");
  EXPECT_EQ(s.text("txt_user_gold"), "300");
  EXPECT_EQ(s.kv("BuyItemCount"), "1");
  s.tap(kCancelX, kCancelY);
  EXPECT_FALSE(s.visible("N2048_GameItemUI"));
  EXPECT_EQ(s.kv("User_Gold"), "300");

  s.tap(kItemX, kItemY);
  s.tap(kUseX, kUseY);
  EXPECT_EQ(s.kv("User_Gold"), "260");
  EXPECT_EQ(s.kv("buychangeNumberADDONE"), "1");
  ASSERT_TRUE(s.exists("ChangeMask"));
  s.tap(360, 1000);  // outside the board: nothing
  EXPECT_FALSE(s.exists("LayerChangeColor"));
  s.tapCell(0, 0, 0.2);
  ASSERT_TRUE(s.exists("LayerChangeColor"));
  rapidjson::Document block = s.find("block_0_0");
  EXPECT_EQ(block["opacity"].GetInt(), 50);
  EXPECT_FALSE(s.enabled("change_2"));  // the block's own number
  EXPECT_TRUE(s.enabled("change_3"));
  s.ok("plusone-next 6 6");
  s.tap(NumberX(3), kNumberY, 2.0);
  EXPECT_FALSE(s.exists("ChangeMask"));
  EXPECT_FALSE(s.exists("LayerChangeColor"));
  EXPECT_EQ(s.blockPicture(0, 0), "click+1/4.png");
  EXPECT_EQ(s.text("txt_score_num"), "9");
  EXPECT_EQ(s.picture("lives"), "click+1/grid_4.png");  // no tap was paid, no life comes back
  EXPECT_EQ(s.savedBoard(), "4,1,4,2,4,2,5,2,3,5,3,1,3,4,1,4,2,4,5,2,5,6,6,1,3,4");
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOneItem, AChangeWithoutAGroupOnlySavesAndTheFourthUseIsRefused) {
  PlusOneSession s;
  s.openBoard(QuietBoard(3));
  s.tap(kItemX, kItemY);
  s.tap(kUseX, kUseY);
  s.tapCell(4, 4, 0.2);
  s.tap(NumberX(1), kNumberY, 0.3);  // 3 becomes 1 beside 1, 4 and 5: a pair at most
  EXPECT_EQ(s.blockPicture(4, 4), "click+1/1.png");
  EXPECT_EQ(s.picture("lives"), "click+1/grid_3.png");
  EXPECT_EQ(s.savedBoard(), "1,3,5,2,4,2,4,1,3,5,3,5,2,4,1,4,1,3,5,2,5,2,4,1,1,3");
  EXPECT_TRUE(s.enabled("btn_magiccolor"));

  // A damaged press count stops at the top instead of wrapping.
  s.ok("setkv BuyItemCount int 2147483647");
  s.tap(kItemX, kItemY);
  EXPECT_EQ(s.kv("BuyItemCount"), "2147483647");
  s.tap(kCancelX, kCancelY);

  s.ok("setkv buychangeNumberADDONE int 3");  // three uses already in this game
  s.ok("plusone-open");
  s.ok("wait 1.2");
  EXPECT_FALSE(s.enabled("btn_magiccolor"));
  EXPECT_EQ(s.find("btn_magiccolor")["opacity"].GetInt(), 120);
  s.tap(kItemX, kItemY);
  EXPECT_FALSE(s.visible("N2048_GameItemUI"));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
}  // namespace plusonetest
