// Turning pages by swipe and from code, with the page-turn event.
#include <gtest/gtest.h>

#include <vector>

#include "stage/layer.h"
#include "stage/ui/button.h"
#include "stage/ui/page_view.h"
#include "stage/ui/panel.h"
#include "ui_fixture.h"

namespace {

using namespace stage;

// Drives a view of three full-width pages by swipes and by calls, and checks which page is
// current, where the pages stand and which turns are reported. The fixture's handler appends each
// reported page to turns, so the list shows both the order of the events and any that should not
// have come. A swipe or an animated scroll needs frames to come to rest, and the event waits for
// that, so tests call settle() before they read the result.
class PageViewTest : public stagetest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    picture("p/level.png", 100, 100, Color4B(0, 0, 200, 255));
    pages = PageView::create(Size(720, 800));
    pages->setPosition(0, 200);
    // The panels are made without a size; the view gives them its own when they are added.
    for (int i = 0; i < 3; ++i) pages->addPage(Panel::create());
    pages->setOnPageTurn([this](PageView*, int page) { turns.push_back(page); });
    scene()->addChild(pages);
  }
  // Frames enough for any slide to finish.
  static void settle() { frames(40); }
  PageView* pages = nullptr;
  std::vector<int> turns;
};

TEST_F(PageViewTest, PagesAreLaidSideBySideAtTheViewsSize) {
  ASSERT_EQ(pages->pageCount(), 3u);
  EXPECT_EQ(pages->page(1)->size(), Size(720, 800));
  EXPECT_EQ(pages->page(2)->worldPosition().x, 1440);
  EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(PageViewTest, ColourLayerPagesFillTheirPlaceLikeWidgetPages) {
  // Layers place themselves by their corner; a page of that kind must not be shifted by half
  // its width.
  auto* layerPage = LayerColor::create(Color4B(200, 0, 0, 255), Size(720, 800));
  pages->addPage(layerPage);
  // The added page is the fourth, one width of 720 to the right of the third.
  EXPECT_EQ(layerPage->worldBoundingBox().origin.x, pages->page(2)->worldBoundingBox().origin.x + 720);
  EXPECT_EQ(layerPage->worldBoundingBox().origin.y, 200);
}

TEST_F(PageViewTest, ASwipeLeftPastTheThresholdTurnsToTheNextPage) {
  drag({500, 600}, {400, 600});
  EXPECT_TRUE(turns.empty()) << "the event comes when the view is at rest";
  settle();
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_EQ(turns, std::vector<int>{1});
  EXPECT_FLOAT_EQ(pages->page(1)->worldPosition().x, 0);

  drag({300, 600}, {420, 600});
  settle();
  EXPECT_EQ(pages->currentPage(), 0) << "a swipe right goes back";
  EXPECT_EQ(turns, (std::vector<int>{1, 0}));
}

TEST_F(PageViewTest, AShortSwipeSettlesBackWithoutAnEvent) {
  // Only 30 pixels, too short for the default threshold; the same drag turns the page once the
  // threshold is 20.
  drag({500, 600}, {470, 600});
  settle();
  EXPECT_EQ(pages->currentPage(), 0);
  EXPECT_TRUE(turns.empty());
  EXPECT_FLOAT_EQ(pages->page(0)->worldPosition().x, 0);

  pages->setTurnThreshold(20);
  drag({500, 600}, {470, 600});
  settle();
  EXPECT_EQ(pages->currentPage(), 1) << "the threshold can be lowered";
}

TEST_F(PageViewTest, TheFirstAndLastPagesAreEnds) {
  drag({300, 600}, {600, 600});
  settle();
  EXPECT_EQ(pages->currentPage(), 0);
  EXPECT_FLOAT_EQ(pages->page(0)->worldPosition().x, 0) << "no page before the first";
  // Setting the page from code reports nothing, so turns stays empty up to the end of the test.
  pages->setCurrentPage(2);
  drag({600, 600}, {100, 600});
  settle();
  EXPECT_EQ(pages->currentPage(), 2);
  EXPECT_TRUE(turns.empty());
}

TEST_F(PageViewTest, PagesFollowTheFingerDuringTheSwipe) {
  input().touchDown({500, 600});
  input().touchMove({450, 600});
  input().touchMove({380, 600});
  // The finger went from 500 to 380, and the page has moved by the full 120, counted from where
  // the touch began.
  EXPECT_FLOAT_EQ(pages->page(0)->worldPosition().x, -120);
  input().touchUp({380, 600});
  settle();
}

TEST_F(PageViewTest, ScrollToPageSlidesThereAndReportsIt) {
  pages->scrollToPage(2);
  // The current page changes at once, while the event comes only when the slide has ended.
  EXPECT_EQ(pages->currentPage(), 2);
  frames(3);
  float midway = pages->page(2)->worldPosition().x;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1440);
  EXPECT_TRUE(turns.empty());
  settle();
  EXPECT_EQ(turns, std::vector<int>{2});
  EXPECT_FLOAT_EQ(pages->page(2)->worldPosition().x, 0);

  // Page 7 is cut down to 2, which is already current, so no second event follows.
  pages->scrollToPage(7);
  settle();
  EXPECT_EQ(pages->currentPage(), 2) << "pages past the end are the last page";
  EXPECT_EQ(turns, std::vector<int>{2});

  pages->setCurrentPage(0);
  EXPECT_FLOAT_EQ(pages->page(0)->worldPosition().x, 0);
  EXPECT_EQ(turns, std::vector<int>{2}) << "jumping from code is silent";
  // With a duration of 0 the turn is reported within the call, and no frames are needed before the
  // check.
  pages->scrollToPage(1, 0);
  EXPECT_EQ(turns, (std::vector<int>{2, 1})) << "an instant scroll still reports the turn";
}

TEST_F(PageViewTest, ButtonsOnPagesClickOnATapButNotOnASwipe) {
  int clicks = 0;
  Button* level = Button::create("p/level.png");
  level->setPosition(360, 400);  // page 0, world (360, 600)
  level->setOnClick([&](Widget*) { ++clicks; });
  pages->page(0)->addChild(level);

  tap(360, 600);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(turns.empty());

  // The drag begins on the button, which spans x 310 to 410, so button and view both have a claim
  // to this touch.
  drag({380, 600}, {250, 600});
  settle();
  EXPECT_EQ(clicks, 1) << "the swipe took the touch from the button";
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_EQ(turns, std::vector<int>{1});
}

TEST_F(PageViewTest, RemovingPagesKeepsTheCurrentOneInRange) {
  pages->setCurrentPage(2);
  pages->removePage(pages->page(2));
  EXPECT_EQ(pages->pageCount(), 2u);
  // Index 2 is gone with its page, so the current one drops to 1 and is moved into place.
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_FLOAT_EQ(pages->page(1)->worldPosition().x, 0);
  pages->removeAllPages();
  EXPECT_EQ(pages->pageCount(), 0u);
  // With no pages left a swipe has nothing to turn to and must report nothing.
  drag({500, 600}, {100, 600});
  settle();
  EXPECT_TRUE(turns.empty());
}

}  // namespace
