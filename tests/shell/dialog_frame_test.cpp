// The shell's dialog frame: a dialog claims every touch over the game beneath it, its buttons act
// on release and never once it is going, and the scene finds the dialog in front for its back key.
#include "shell/dialog_frame.h"

#include <vector>

#include "stage/input.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "startup_fixture.h"

namespace {

// Two small dialogs, one with a box from initFrame and one without from initModal, are put into a
// running scene and tapped through the director's real input. Each dialog records the tag of every
// button that reports to it, and the fixture's listener on the scene counts the touches no dialog
// claimed. The tests compare these two records before and after go(), which marks a dialog as
// closing but leaves it in the scene.
class TestDialog : public shell::DialogFrame {
 public:
  bool init(const char* name) {
    if (!initFrame(name, 128, "missing/box.png", "TestBox", 640)) return false;
    button_ = addBoxButton("missing/button.png", 7, 0, 0, "TestButton");
    button_->setSize(stage::Size(100, 60));
    return true;
  }
  void onButton(int tag) override { pressed.push_back(tag); }
  void go() { setClosing(); }
  stage::Button* button() const { return button_; }
  std::vector<int> pressed;

 private:
  stage::Button* button_ = nullptr;
};

// A dialog without a box, its panel and buttons built by the game (as from a layout file).
class PanelDialog : public shell::DialogFrame {
 public:
  bool init() {
    if (!initModal("Panel", stage::Color4B(40, 50, 60, 100), "shade")) return false;
    button_ = stage::Button::create("missing/button.png");
    button_->setSize(stage::Size(100, 60));
    button_->setPosition(200, 300);
    addChild(button_, 1);
    // Wired while the button has no tag of its own yet; the test sets 4 and then 5 later and
    // expects those values, so the tag has to be read at the tap and not captured here.
    wireButton(button_);
    wireButton(nullptr);  // a layout without that button
    return true;
  }
  void onButton(int tag) override { pressed.push_back(tag); }
  void go() { setClosing(); }
  stage::Button* button() const { return button_; }
  std::vector<int> pressed;

 private:
  stage::Button* button_ = nullptr;
};

// The scene's own listener stands for the game beneath: touchesBelow_ rises by one for each touch
// that begins without a dialog claiming it, so an unchanged count proves the claim.
class DialogFrameTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    scene_ = stage::Scene::create();
    stage::TouchListener* below = stage::listenTouches(scene_, false);
    below->onBegan = [this](const stage::Touch&) {
      ++touchesBelow_;
      return true;
    };
    stage::Director::instance().runWithScene(scene_);
    frame();
  }
  void frame() { stage::Director::instance().frame(1.f / 60.f); }
  // Press and release fall in separate frames, so the button sees a whole press before the release
  // it acts on.
  void tap(stage::Vec2 at) {
    auto& input = stage::Director::instance().input();
    input.touchDown(at);
    frame();
    input.touchUp(at);
    frame();
  }
  // The scene holds the dialog; the pointer returned is only for looking at it while it stays a
  // child.
  TestDialog* open(const char* name, int z = 0) {
    auto* d = stage::makeAutoreleased<TestDialog>(name);
    scene_->addChild(d, z);
    frame();
    return d;
  }
  stage::Scene* scene_ = nullptr;
  int touchesBelow_ = 0;
};

TEST_F(DialogFrameTest, ADialogClaimsTouchesAndItsButtonsStopOnceItIsGoing) {
  tap({100, 100});
  ASSERT_EQ(touchesBelow_, 1) << "without a dialog the scene hears the touch";
  TestDialog* d = open("Dialog");
  tap({100, 100});  // on the dim, far from the box
  EXPECT_EQ(touchesBelow_, 1);
  const stage::Rect b = d->button()->worldBoundingBox();
  const stage::Vec2 centre(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2);
  tap(centre);
  EXPECT_EQ(d->pressed, std::vector<int>{7});
  d->go();
  // The closing dialog is still in the scene, so this tap neither adds a second 7 nor reaches the
  // listener below, whose count stays at 1.
  tap(centre);
  EXPECT_EQ(d->pressed, std::vector<int>{7}) << "a dialog that is going ignores its buttons";
  EXPECT_EQ(touchesBelow_, 1);
}

TEST_F(DialogFrameTest, TheFrontDialogIsTheHighestAndLatestOneNotGoing) {
  EXPECT_EQ(shell::DialogFrame::Front(scene_), nullptr);
  EXPECT_EQ(shell::DialogFrame::Front(nullptr), nullptr);
  scene_->addChild(stage::Sprite::create("missing/above.png"), 50);  // not a dialog
  TestDialog* high = open("High", 10);
  TestDialog* low = open("Low", 5);
  EXPECT_EQ(shell::DialogFrame::Front(scene_), high) << "the higher z is in front though added first";
  TestDialog* later = open("Later", 10);
  EXPECT_EQ(shell::DialogFrame::Front(scene_), later) << "of equal z the one added last";
  // With High at 10, Low at 5 and Later at 10, closing Later leaves High in front, and removing
  // High then leaves Low.
  later->go();
  EXPECT_EQ(shell::DialogFrame::Front(scene_), high);
  high->removeFromParent();
  EXPECT_EQ(shell::DialogFrame::Front(scene_), low);
  EXPECT_EQ(low->childByName(shell::DialogFrame::kDimName) != nullptr, true);
  EXPECT_NE(low->childByName("TestBox"), nullptr) << "the box exists without its picture";
}

TEST_F(DialogFrameTest, ADialogWithoutABoxDimsInItsColourAndItsOwnButtonsReportTheirTagsUntilItGoes) {
  auto* d = stage::makeAutoreleased<PanelDialog>();
  ASSERT_NE(d, nullptr);
  scene_->addChild(d, 3);
  frame();
  EXPECT_EQ(d->name(), "Panel");
  EXPECT_EQ(d->childByName(shell::DialogFrame::kDimName), nullptr);
  stage::Node* shade = d->childByName("shade");
  ASSERT_NE(shade, nullptr);
  // The fourth part of the Color4B given to initModal, 100, becomes the shade's opacity and the
  // first three its colour.
  EXPECT_EQ(shade->opacity(), 100);
  EXPECT_TRUE(shade->color() == stage::Color3B(40, 50, 60));
  EXPECT_EQ(shell::DialogFrame::Front(scene_), d);
  tap({600, 1000});
  EXPECT_EQ(touchesBelow_, 0) << "the dim claims the touch without any box";
  const stage::Rect b = d->button()->worldBoundingBox();
  const stage::Vec2 centre(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2);
  d->button()->setTag(4);
  tap(centre);
  d->button()->setTag(5);  // a layout's tag may be set after the wiring
  tap(centre);
  EXPECT_EQ(d->pressed, (std::vector<int>{4, 5}));
  d->go();
  tap(centre);
  EXPECT_EQ(d->pressed, (std::vector<int>{4, 5}));
  // The dialog is still a child of the scene here; closing alone takes it out of the search.
  EXPECT_EQ(shell::DialogFrame::Front(scene_), nullptr);
}

}  // namespace
