// The keyboard's focus over buttons: reading order, the modal layer in front, what is skipped,
// keys a game keeps, and a press that is a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/layer.h"
#include "stage/ui/button.h"
#include "stage/ui/key_focus.h"
#include "stage/ui/scroll_view.h"
#include "ui_fixture.h"

namespace {

using namespace stage;

class KeyFocusTest : public stagetest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    picture("f/b.png", 100, 60, Color4B(200, 0, 0, 255));
    focus = KeyFocus::attach(scene());
  }
  Button* button(Node* parent, int tag, float x, float y) {
    Button* b = Button::create("f/b.png");
    b->setPosition(x, y);
    b->setTag(tag);
    b->setOnClick([this](Widget* w) { clicks.push_back(w->tag()); });
    parent->addChild(b);
    return b;
  }
  static void press(Key k) {
    input().keyDown(k);
    input().keyUp(k);
  }
  int focusedTag() const {
    return focus->isVisible() && focus->focused() ? focus->focused()->tag() : -1;
  }
  std::vector<int> walk(Key k, int steps) {
    std::vector<int> seen;
    for (int i = 0; i < steps; ++i) {
      press(k);
      seen.push_back(focusedTag());
    }
    return seen;
  }
  KeyFocus* focus = nullptr;
  std::vector<int> clicks;
};

TEST_F(KeyFocusTest, MovesInReadingOrderAndWraps) {
  // Added out of order; the middle row's buttons are a little off level, as laid-out rows are.
  button(scene(), 6, 500, 300);
  button(scene(), 2, 500, 1000);
  button(scene(), 4, 500, 655);
  button(scene(), 1, 200, 1000);
  button(scene(), 3, 200, 640);
  button(scene(), 5, 200, 300);
  EXPECT_FALSE(focus->isVisible()) << "no ring before the keyboard is used";
  EXPECT_EQ(walk(Key::Tab, 7), (std::vector<int>{1, 2, 3, 4, 5, 6, 1}));
  EXPECT_EQ(walk(Key::Up, 2), (std::vector<int>{6, 5}));
  EXPECT_EQ(walk(Key::Right, 1), (std::vector<int>{6}));
  EXPECT_EQ(walk(Key::Left, 1), (std::vector<int>{5}));
  EXPECT_EQ(walk(Key::Down, 1), (std::vector<int>{6}));
  // The ring surrounds its button.
  const Rect ring = focus->worldBoundingBox();
  const Rect b = focus->focused()->worldBoundingBox();
  EXPECT_LT(ring.minX(), b.minX());
  EXPECT_GT(ring.maxX(), b.maxX());
  EXPECT_LT(ring.minY(), b.minY());
  EXPECT_GT(ring.maxY(), b.maxY());
  EXPECT_LT(ring.size.width, b.size.width + 30);
  EXPECT_TRUE(clicks.empty()) << "moving never presses";
  press(Key::Enter);
  press(Key::Space);
  EXPECT_EQ(clicks, (std::vector<int>{6, 6}));
}

TEST_F(KeyFocusTest, FirstEnterOnlyShowsTheRing) {
  button(scene(), 1, 200, 1000);
  press(Key::Enter);
  EXPECT_EQ(focusedTag(), 1);
  EXPECT_TRUE(clicks.empty());
  press(Key::Enter);
  EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(KeyFocusTest, SkipsWhatATapCouldNotPress) {
  button(scene(), 1, 200, 1100);
  button(scene(), 2, 200, 900)->setEnabled(false);
  button(scene(), 3, 200, 800)->setVisible(false);
  Node* hidden = Node::create();
  hidden->setVisible(false);
  scene()->addChild(hidden);
  button(hidden, 4, 200, 700);
  button(scene(), 5, 200, 600)->setTouchEnabled(false);
  button(scene(), 6, 200, -200);  // off screen
  Button* faded = button(scene(), 7, 200, 500);
  faded->setOpacity(0);
  // Scrolled out of its view: inside the scroll view's content, outside its clip.
  ScrollView* view = ScrollView::create();
  view->setSize(Size(300, 200));
  view->setPosition(400, 100);
  scene()->addChild(view);
  button(view->innerContainer(), 8, 150, 100);  // inside
  button(view->innerContainer(), 9, 150, 400);  // clipped away
  button(scene(), 10, 200, 400);
  EXPECT_EQ(walk(Key::Tab, 3), (std::vector<int>{1, 10, 8}));
  press(Key::Tab);
  EXPECT_EQ(focusedTag(), 1);
}

TEST_F(KeyFocusTest, OnlyTheModalLayerInFrontIsReachable) {
  button(scene(), 1, 200, 1000);
  button(scene(), 2, 500, 1000);
  Layer* dialog = Layer::create();
  scene()->addChild(dialog, 10);
  TouchListener* guard = listenTouches(dialog, true);
  guard->setModal(true);
  guard->onBegan = [](const Touch&) { return true; };
  button(dialog, 20, 200, 600);
  button(dialog, 21, 500, 600);
  EXPECT_EQ(walk(Key::Tab, 3), (std::vector<int>{20, 21, 20}));
  press(Key::Enter);
  EXPECT_EQ(clicks, std::vector<int>{20});
  // A second dialog over the first.
  Layer* over = Layer::create();
  scene()->addChild(over, 11);
  TouchListener* guard2 = listenTouches(over, true);
  guard2->setModal(true);
  guard2->onBegan = [](const Touch&) { return true; };
  button(over, 30, 360, 300);
  frames(10);
  EXPECT_EQ(focusedTag(), 30) << "the ring goes to the dialog in front";
  over->removeFromParent();
  dialog->removeFromParent();
  frames(10);
  EXPECT_EQ(focusedTag(), 1) << "and back to the screen once the dialogs are gone";
}

// A game that keeps the arrows for its board keeps them; Tab and Enter still reach the focus.
TEST_F(KeyFocusTest, KeysAGameKeepsNeverMoveTheRing) {
  button(scene(), 1, 200, 1000);
  button(scene(), 2, 500, 1000);
  Node* board = Node::create();
  scene()->addChild(board);
  std::string heard;
  KeyListener* keys = listenKeys(board);
  keys->onPressed = [&](Key k) { heard += keyName(k) + " "; };
  keys->setSwallowIf([](Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; });
  press(Key::Right);
  EXPECT_FALSE(focus->isVisible());
  press(Key::Tab);
  press(Key::Down);
  press(Key::Tab);
  EXPECT_EQ(focusedTag(), 2);
  EXPECT_EQ(heard, "right tab down tab ");
}

// The press is a tap on the button's centre: whatever would take that tap first takes it.
TEST_F(KeyFocusTest, PressIsATapOnTheCentre) {
  Button* b = button(scene(), 1, 200, 1000);
  std::vector<std::string> phases;
  b->setOnTouch([&](Widget*, WidgetTouch phase, const Touch& t) {
    phases.push_back(std::to_string(int(phase)) + "@" + std::to_string(int(t.location.x)) + "," +
                     std::to_string(int(t.location.y)));
  });
  press(Key::Tab);
  press(Key::Enter);
  EXPECT_EQ(phases, (std::vector<std::string>{"0@200,1000", "2@200,1000"}));
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_FALSE(input().touchActive());
}

}  // namespace
