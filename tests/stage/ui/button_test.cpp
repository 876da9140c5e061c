// Buttons, check boxes and panels under a finger.
#include <gtest/gtest.h>

#include <vector>

#include "stage/ui/button.h"
#include "stage/ui/check_box.h"
#include "stage/ui/image_view.h"
#include "stage/ui/panel.h"
#include "ui_fixture.h"

namespace {

using namespace stage;

// Sends touches at canvas positions to buttons, check boxes and panels and checks which widget
// acts on them. The fixture puts one button on the scene, and its handler appends the sender's tag
// to clicks, so a test reads from that list whether, and how often, the button acted. Other tests
// lay further widgets over or under it, or change its state, to see who gets the touch. Hits
// depend on stacking order, on scale and rotation, and on clipping by a parent, so the tapped
// points are chosen to tell these cases apart.
class ButtonTest : public stagetest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    picture("b/normal.png", 100, 60, Color4B(200, 0, 0, 255));
    picture("b/pressed.png", 100, 60, Color4B(0, 200, 0, 255));
    button = Button::create("b/normal.png", "b/pressed.png");
    button->setPosition(200, 300);  // covers x 150..250, y 270..330
    button->setTag(21);
    button->setOnClick([this](Widget* sender) { clicks.push_back(sender->tag()); });
    scene()->addChild(button);
  }
  Button* button = nullptr;
  // One entry for each click, so a second click shows even when the tag is the same.
  std::vector<int> clicks;
};

TEST_F(ButtonTest, ActsOnReleaseInsideOnly) {
  EXPECT_EQ(button->size(), Size(100, 60)) << "as large as its picture";
  input().touchDown({200, 300});
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(button->shownPicture(), "b/pressed.png");
  EXPECT_TRUE(clicks.empty()) << "nothing happens on the press itself";
  input().touchUp({210, 310});
  EXPECT_EQ(clicks, std::vector<int>{21});
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(button->shownPicture(), "b/normal.png");

  clicks.clear();
  input().touchDown({200, 300});
  // The button ends at x 250, so 400 is outside, yet the touch still belongs to the button and can
  // come back to it.
  input().touchMove({400, 300});
  EXPECT_FALSE(button->isHighlighted()) << "the finger left the button";
  input().touchUp({400, 300});
  EXPECT_TRUE(clicks.empty()) << "released outside";

  input().touchDown({200, 300});
  input().touchMove({400, 300});
  // The point (240, 320) is inside again, near the corner at (250, 330).
  input().touchMove({240, 320});
  EXPECT_TRUE(button->isHighlighted());
  input().touchUp({240, 320});
  EXPECT_EQ(clicks, std::vector<int>{21}) << "came back before lifting the finger";

  clicks.clear();
  input().touchDown({400, 300});
  input().touchMove({200, 300});
  input().touchUp({200, 300});
  EXPECT_TRUE(clicks.empty()) << "a touch that began elsewhere is not the button's";
}

TEST_F(ButtonTest, DisabledButtonsLetTheTouchThroughAndDoNothing) {
  int behind = 0;
  Button* under = Button::create("b/normal.png");
  under->setPosition(200, 300);
  under->setOnClick([&](Widget*) { ++behind; });
  // The z of -1 puts this button behind the fixture's one although it is added later.
  scene()->addChild(under, -1);

  button->setEnabled(false);
  tap(200, 300);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(behind, 1) << "the touch reached the button behind";

  button->setEnabled(true);
  tap(200, 300);
  EXPECT_EQ(clicks, std::vector<int>{21});
  EXPECT_EQ(behind, 1) << "an enabled button swallows the touch";

  input().touchDown({200, 300});
  // Disabling in the middle of a touch has to cancel the press, or the release inside would still
  // count as a click.
  button->setEnabled(false);
  input().touchUp({200, 300});
  EXPECT_EQ(clicks, std::vector<int>{21}) << "disabled while pressed: no click";
}

TEST_F(ButtonTest, NotBrightStillActsAndHiddenButtonsDoNot) {
  // Bright is a matter of looks; enabled and visible are what decide whether a touch acts.
  button->setBright(false);
  tap(200, 300);
  EXPECT_EQ(clicks.size(), 1u);
  button->setVisible(false);
  tap(200, 300);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonTest, OneHandlerTellsButtonsApartByTag) {
  std::vector<int> seen;
  auto handler = [&](Widget* sender) { seen.push_back(sender->tag()); };
  button->setOnClick(handler);
  Button* other = Button::create("b/normal.png");
  other->setTag(13);
  other->setPosition(500, 300);
  other->setOnClick(handler);
  scene()->addChild(other);
  tap(500, 300);
  tap(200, 300);
  EXPECT_EQ(seen, (std::vector<int>{13, 21}));
}

TEST_F(ButtonTest, ADialogCanRemoveItselfFromItsButtonsHandler) {
  Panel* dialog = Panel::create(Size(720, 1280));
  Button* close = Button::create("b/normal.png");
  close->setPosition(360, 640);
  dialog->addChild(close);
  scene()->addChild(dialog);
  bool closed = false;
  // The handler removes the tree that holds the very button calling it, then writes through a
  // captured reference. The button and its handler must therefore stay alive until the call
  // returns. The dialog pointer is captured by value, the flag by reference.
  close->setOnClick([&, dialog](Widget*) {
    dialog->removeFromParent();
    closed = true;
  });
  tap(360, 640);
  frames(2);
  EXPECT_TRUE(closed);
  tap(360, 640);  // nothing left to touch there; must not reach a destroyed button
}

TEST_F(ButtonTest, RotatedAndScaledButtonsAreHitWhereTheyAreDrawn) {
  button->setScale(2);
  // At twice the size the button spans x 100 to 300; at its own size it ends at 250 and 290 would
  // miss.
  tap(290, 300);  // inside only at twice the size
  EXPECT_EQ(clicks.size(), 1u);
  button->setScale(1);
  button->setRotation(90);  // now 60 wide and 100 high
  // Turned by 90 degrees the button covers x 170 to 230 and y 250 to 350. This point lies above
  // the unturned button's top at 330, while (245, 300) below lies inside the unturned one and
  // outside the turned one.
  tap(200, 345);
  EXPECT_EQ(clicks.size(), 2u);
  tap(245, 300);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonTest, CheckBoxesFlipOnEachReleaseAndReportTheNewState) {
  picture("c/off.png", 40, 40, Color4B(0, 0, 0, 255));
  picture("c/on.png", 40, 40, Color4B(255, 255, 255, 255));
  CheckBox* box = CheckBox::create("c/off.png", "c/on.png");
  box->setPosition(100, 100);
  std::vector<bool> states;
  box->setOnChange([&](CheckBox*, bool on) { states.push_back(on); });
  scene()->addChild(box);
  EXPECT_FALSE(box->isSelected());
  tap(100, 100);
  EXPECT_TRUE(box->isSelected());
  EXPECT_EQ(box->shownPicture(), "c/on.png");
  // Off the centre but inside, since the 40-pixel box spans 80 to 120 both ways.
  tap(110, 90);
  EXPECT_FALSE(box->isSelected());
  input().touchDown({100, 100});
  input().touchUp({300, 300});
  EXPECT_FALSE(box->isSelected()) << "released outside";
  box->setSelected(true);
  // Two entries for the two taps: neither the release outside nor setSelected() calls the handler.
  EXPECT_EQ(states, (std::vector<bool>{true, false})) << "setting from code is silent";
  box->setEnabled(false);
  tap(100, 100);
  EXPECT_TRUE(box->isSelected());
}

TEST_F(ButtonTest, TouchEnabledPanelsSwallowTouchesOnThemWithoutActing) {
  Panel* modal = Panel::create(Size(720, 1280));
  modal->setBackgroundColor(Color4B(0, 0, 0, 128));
  // The z of 10 puts the panel above the fixture's button, so it is asked about a touch first.
  scene()->addChild(modal, 10);
  tap(200, 300);
  EXPECT_EQ(clicks.size(), 1u) << "a panel that takes no touches lets them pass";
  modal->setTouchEnabled(true);
  tap(200, 300);
  EXPECT_EQ(clicks.size(), 1u) << "a modal panel keeps the button below from acting";
  Button* own = Button::create("b/normal.png");
  own->setPosition(200, 300);
  int ownClicks = 0;
  own->setOnClick([&](Widget*) { ++ownClicks; });
  // Added last at the spot of the fixture's button, it has to win over both its own panel and the
  // button below.
  modal->addChild(own);
  tap(200, 300);
  EXPECT_EQ(ownClicks, 1) << "its own buttons still act";
}

TEST_F(ButtonTest, ClippedPanelsHideTheirChildrenFromTouchesOutside) {
  Panel* window = Panel::create(Size(100, 100));
  window->setPosition(0, 0);
  window->setClipping(true);
  Button* inside = Button::create("b/normal.png");
  inside->setPosition(50, 120);  // reaches from y 90 to 150, above the panel's top at 100
  int n = 0;
  inside->setOnClick([&](Widget*) { ++n; });
  window->addChild(inside);
  scene()->addChild(window);
  // This is the centre of the button but 20 above the panel's top; only the strip from y 90 to 100
  // can be touched, which is where the next tap goes.
  tap(50, 120);
  EXPECT_EQ(n, 0) << "the part cut away by the panel takes no touches";
  tap(50, 95);
  EXPECT_EQ(n, 1);
}

TEST_F(ButtonTest, WidgetsDescribeThemselvesForTheTreeDump) {
  button->setTitleText("Play");
  button->setBright(false);
  NodeDescription d;
  button->describe(d);
  EXPECT_EQ(d.kind, "Button");
  EXPECT_EQ(d.picture, "b/normal.png");
  EXPECT_EQ(d.text, "Play");
  EXPECT_TRUE(d.enabled);
  EXPECT_FALSE(d.bright);
  button->setEnabled(false);
  // The same description is filled again, so describe() has to write the false over the earlier
  // true.
  button->describe(d);
  EXPECT_FALSE(d.enabled);

  ImageView* image = ImageView::create("b/pressed.png");
  NodeDescription di;
  image->describe(di);
  EXPECT_EQ(di.kind, "ImageView");
  EXPECT_EQ(di.picture, "b/pressed.png");
}

}  // namespace
