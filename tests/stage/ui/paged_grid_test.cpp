// A paged grid holds the items of the page shown and its neighbours only, turns pages by swipe,
// tells taps from swipes by the caller's rule and keeps a row of dots.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "stage/sprite.h"
#include "stage/ui/paged_grid.h"
#include "ui_fixture.h"

namespace {

using namespace stage;

class PagedGridTest : public stagetest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    picture("g/item.png", 100, 100, Color4B(0, 0, 200, 255));
    picture("g/dot.png", 12, 12, Color4B(200, 200, 200, 255));
    picture("g/dot_on.png", 12, 12, Color4B(0, 0, 0, 255));
  }
  // Four items a page in a row across the view; every item made is counted.
  PagedGrid* makeGrid(int count) {
    made.clear();
    PagedGrid* g = PagedGrid::create(Size(720, 1280), count, 4, [this](int i) {
      made.push_back(i);
      Sprite* s = Sprite::create("g/item.png");
      s->setName("item_" + std::to_string(i));
      s->setPosition(100 + 170 * (i % 4), 600);
      return s;
    });
    g->setOnTap([this](int i, Node*) { taps.push_back(i); });
    g->setOnPageChosen([this](int page) { chosen.push_back(page); });
    scene()->addChild(g);
    return g;
  }
  // The items the pages hold now.
  std::set<int> held(const PagedGrid* g) const {
    std::set<int> out;
    for (int i = 0; i < g->itemCount(); ++i)
      if (g->item(i)) out.insert(i);
    return out;
  }
  static std::set<int> range(int from, int to) {
    std::set<int> out;
    for (int i = from; i < to; ++i) out.insert(i);
    return out;
  }
  std::vector<int> made, taps, chosen;
};

TEST_F(PagedGridTest, OnlyThePageShownAndItsNeighboursHoldItems) {
  PagedGrid* g = makeGrid(1000);
  EXPECT_EQ(g->pageCount(), 250u);
  EXPECT_EQ(held(g), range(0, 8)) << "page 0 and page 1";
  g->showPage(100);
  EXPECT_EQ(held(g), range(396, 408));
  EXPECT_EQ(g->item(400)->name(), "item_400");
  EXPECT_FLOAT_EQ(g->item(401)->worldPosition().x, 270) << "items stand in their page's place";
  EXPECT_EQ(g->item(395), nullptr);

  // A swipe fills the next neighbour at once and lets go of the page two behind.
  drag({600, 600}, {300, 600});
  EXPECT_EQ(g->currentPage(), 101);
  EXPECT_EQ(chosen, std::vector<int>{101}) << "heard at the release, before the slide";
  EXPECT_EQ(held(g), range(400, 412));
  frames(40);
  EXPECT_FLOAT_EQ(g->item(404)->worldPosition().x, 100);
  // The last page holds what is left.
  g->showPage(249);
  EXPECT_EQ(held(g), range(992, 1000));
}

TEST_F(PagedGridTest, TapsAreTheCallersRuleAndSwipesAreNoTaps) {
  PagedGrid* g = makeGrid(12);
  tap(270, 600);
  EXPECT_EQ(taps, std::vector<int>{1});
  tap(185, 600);  // between items
  EXPECT_EQ(taps, std::vector<int>{1});
  drag({270, 600}, {240, 600});  // 30 units: no tap, no turn
  frames(40);
  EXPECT_EQ(taps, std::vector<int>{1});
  EXPECT_EQ(g->currentPage(), 0);
  EXPECT_FLOAT_EQ(g->item(0)->worldPosition().x, 100) << "settled back";

  // A rule that takes longer presses as taps: the release is on the same page, not a turn.
  g->setTapRule([](const PagedGrid::Press& p) { return p.farthest < 40 && p.firstMove.has_value(); });
  drag({440, 600}, {420, 600});
  EXPECT_EQ(taps, (std::vector<int>{1, 2}));
  tap(440, 600);  // no move at all: not a tap by this rule
  EXPECT_EQ(taps, (std::vector<int>{1, 2}));
  frames(40);
  EXPECT_TRUE(chosen.empty());
}

TEST_F(PagedGridTest, DotsMarkThePageAndALongListMakesOnlyThoseOnTheView) {
  PagedGrid* g = makeGrid(12);  // three pages
  g->setPageDots("g/dot_on.png", "g/dot.png", 80, false);
  ASSERT_NE(g->childByName("img_cur_page_2"), nullptr);
  EXPECT_FLOAT_EQ(g->childByName("img_cur_page_0")->worldPosition().x, 360 - 36);
  EXPECT_EQ(dynamic_cast<Sprite*>(g->childByName("img_cur_page_0"))->picture(), "g/dot_on.png");
  drag({600, 600}, {300, 600});
  frames(40);
  EXPECT_EQ(dynamic_cast<Sprite*>(g->childByName("img_cur_page_0"))->picture(), "g/dot.png");
  EXPECT_EQ(dynamic_cast<Sprite*>(g->childByName("img_cur_page_1"))->picture(), "g/dot_on.png");

  PagedGrid* one = makeGrid(3);
  one->setPageDots("g/dot_on.png", "g/dot.png", 80, false);
  EXPECT_EQ(one->childByName("img_cur_page_0"), nullptr) << "one page, no dot";
  one->setPageDots("g/dot_on.png", "g/dot.png", 80, true);
  EXPECT_NE(one->childByName("img_cur_page_0"), nullptr);

  // 250,000 pages: the dots that fit the view, not a quarter of a million sprites.
  PagedGrid* big = makeGrid(1000000);
  big->setPageDots("g/dot_on.png", "g/dot.png", 80, true);
  int dots = 0;
  for (Node* child : big->children()) dots += dynamic_cast<Sprite*>(child) != nullptr;
  EXPECT_GT(dots, 10);
  EXPECT_LT(dots, 30);
  EXPECT_EQ(made.size(), 8u) << "two pages of items made";
}

}  // namespace
