// Dragging content inside a scroll view, its edges, and the widgets in it.
#include <gtest/gtest.h>

#include "stage/ui/button.h"
#include "stage/ui/scroll_view.h"
#include "ui_fixture.h"

namespace {

using namespace stage;

// Checks how a scroll view turns finger drags and calls from code into an offset of its content.
// The tests send touches through the fixture, which runs a frame after each one, and read
// innerPosition; the last test checks lifetime instead. World y points up and the offset is that
// of the content's lower edge, so a view 500 high over content 1500 high runs from 500 - 1500 =
// -1000 at the top to 0 at the bottom.
class ScrollViewTest : public stagetest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    list = ScrollView::create(Size(400, 500), Size(400, 1500));
    list->setPosition(100, 100);  // the view covers x 100..500, y 100..600
    scene()->addChild(list);
  }
  ScrollView* list = nullptr;
};

TEST_F(ScrollViewTest, ContentStartsAtTheTopAndFollowsTheFinger) {
  EXPECT_EQ(list->innerPosition(), Vec2(0, -1000)) << "the content's top at the view's top";
  drag({300, 300}, {300, 500});
  EXPECT_FLOAT_EQ(list->innerPosition().y, -800);
  // 100 down takes -800 back to -900, while the 20 sideways is dropped.
  drag({300, 500}, {320, 400});
  EXPECT_FLOAT_EQ(list->innerPosition().y, -900);
  EXPECT_FLOAT_EQ(list->innerPosition().x, 0) << "a vertical list does not move sideways";
}

TEST_F(ScrollViewTest, TheContentNeverGoesPastItsEdges) {
  drag({300, 500}, {300, 150});
  EXPECT_FLOAT_EQ(list->innerPosition().y, -1000) << "already at the top";
  // Three drags of 470 add up to 1410, more than the 1000 there is to scroll: -1000, -530, -60,
  // then held at 0.
  drag({300, 120}, {300, 590});
  drag({300, 120}, {300, 590});
  drag({300, 120}, {300, 590});
  EXPECT_FLOAT_EQ(list->innerPosition().y, 0) << "stops at the bottom";
  list->setInnerPosition(Vec2(-50, 200));
  EXPECT_EQ(list->innerPosition(), Vec2(0, 0));
  list->setInnerSize(Size(100, 100));
  EXPECT_EQ(list->innerSize(), Size(400, 500)) << "never smaller than the view";
  drag({300, 300}, {300, 500});
  EXPECT_EQ(list->innerPosition(), Vec2(0, 0)) << "nothing to scroll";
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewDoNotScrollIt) {
  drag({600, 300}, {600, 500});
  EXPECT_FLOAT_EQ(list->innerPosition().y, -1000);
}

TEST_F(ScrollViewTest, ScrollingFromCodeGoesToTheEndsAndPercentages) {
  list->scrollToBottom();
  EXPECT_FLOAT_EQ(list->innerPosition().y, 0);
  list->scrollToPercentVertical(50);
  EXPECT_FLOAT_EQ(list->innerPosition().y, -500);
  // Half a second is 30 frames of 1/60 s: 5 frames leave the scroll under way, and 45 in all are
  // past its end.
  list->scrollToTop(0.5f);
  frames(5);
  float y = list->innerPosition().y;
  EXPECT_LT(y, -500);
  EXPECT_GT(y, -1000);
  frames(40);
  EXPECT_FLOAT_EQ(list->innerPosition().y, -1000);
  int moves = 0;
  list->setOnScroll([&](ScrollView*) { ++moves; });
  drag({300, 300}, {300, 400});
  EXPECT_GT(moves, 0);
}

TEST_F(ScrollViewTest, HorizontalListsMoveSidewaysOnly) {
  ScrollView* row = ScrollView::create(Size(300, 100), Size(900, 100), ScrollDirection::Horizontal);
  row->setPosition(100, 900);
  scene()->addChild(row);
  drag({350, 950}, {150, 1000});
  EXPECT_EQ(row->innerPosition(), Vec2(-200, 0));
  drag({150, 950}, {150, 1200});
  EXPECT_EQ(row->innerPosition(), Vec2(-200, 0)) << "a vertical drag is not a scroll";
  row->scrollToPercentHorizontal(100);
  EXPECT_EQ(row->innerPosition(), Vec2(-600, 0));
}

TEST_F(ScrollViewTest, ButtonsInTheListClickOnATapAndScrollOnADrag) {
  picture("s/item.png", 300, 80, Color4B(9, 9, 9, 255));
  Button* item = Button::create("s/item.png");
  item->setPosition(200, 1400);  // near the content's top: world (300, 500)
  int clicks = 0;
  item->setOnClick([&](Widget*) { ++clicks; });
  list->addContent(item);
  tap(300, 500);
  EXPECT_EQ(clicks, 1);
  drag({300, 500}, {300, 560});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(list->innerPosition().y, -940);
  // With the offset at 0 the button's world y is 100 + 1400 = 1500, far above the view's top edge
  // at 600.
  list->scrollToBottom();
  tap(300, 500);
  EXPECT_EQ(clicks, 1) << "scrolled out of the view, the button takes no touches";
}

// A list that notes when it is destroyed.
struct WatchedList : ScrollView {
  // The flag must outlive the list, because the destructor writes through the pointer.
  explicit WatchedList(bool* gone) : gone(gone) {}
  ~WatchedList() override { *gone = true; }
  bool* gone;
};

TEST_F(ScrollViewTest, AWidgetDestroyedWhileTouchedDoesNotKeepItsListAlive) {
  bool gone = false;
  // ScrollView::create would not make the subclass, so the list is built by hand: new, init, then
  // autorelease.
  auto* view = new WatchedList(&gone);
  ASSERT_TRUE(view->init());
  view->autorelease();
  view->setSize(Size(400, 500));
  view->setInnerSize(Size(400, 1500));
  view->setPosition(100, 700);  // the view covers y 700..1200, the content's top part shown
  Widget* row = Widget::create();
  row->setSize(Size(100, 100));
  row->setPosition(0, 1400);  // y 1100..1200 on screen
  row->setTouchEnabled(true);
  view->addContent(row);
  scene()->addChild(view);
  frames(1);

  input().touchDown({150, 1150});
  frames(1);
  // The finger is still down, so the release that follows comes after the row has left the tree.
  row->removeFromParent();  // the list is rebuilt under the finger
  input().touchUp({150, 1150});
  frames(1);
  view->removeFromParent();
  frames(1);
  // Read before TearDown resets the director: a reference left over from the touch would keep the
  // list and leave the flag false.
  EXPECT_TRUE(gone);
}

}  // namespace
