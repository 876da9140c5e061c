// What the widgets put in the picture, and how they behave when a picture is missing.
#include <gtest/gtest.h>

#include <string>

#include "stage/layer.h"
#include "stage/ui/button.h"
#include "stage/ui/image_view.h"
#include "stage/ui/page_view.h"
#include "stage/ui/panel.h"
#include "ui_fixture.h"

namespace {

using namespace stage;

// Opaque white behind every scene; reading this colour back at a point means that no widget
// painted there.
const Color4B kBackground(255, 255, 255, 255);

class WidgetDrawing : public stagetest::UiTest {
 protected:
  // The layer's order of -100 keeps it beneath the widgets, which the tests add without an order.
  // The three pictures are all 100 by 60, so a widget centred on a point reaches 50 to each side
  // and 30 up and down; the probe points below are worked out from that.
  void SetUp() override {
    UiTest::SetUp();
    scene()->addChild(LayerColor::create(kBackground), -100);
    picture("w/red.png", 100, 60, Color4B(200, 0, 0, 255));
    picture("w/green.png", 100, 60, Color4B(0, 200, 0, 255));
    picture("w/blue.png", 100, 60, Color4B(0, 0, 200, 255));
  }
};

TEST_F(WidgetDrawing, ButtonsShowTheirStateInTheirPicture) {
  Button* b = Button::create("w/red.png", "w/green.png");
  b->setPosition(200, 300);
  scene()->addChild(b);
  draw();
  expectColor(pixel(200, 300), Color4B(200, 0, 0, 255));
  // The button spans x from 150 to 250, so 260 lies 10 outside it.
  expectColor(pixel(260, 300), kBackground);

  // The touch is held across the draw, because the second picture is expected only while the
  // button is down.
  input().touchDown({200, 300});
  draw();
  expectColor(pixel(200, 300), Color4B(0, 200, 0, 255));
  input().touchUp({200, 300});

  // With no disabled picture set, the normal one is drawn at half strength: red 200 becomes 100.
  b->setBright(false);
  draw();
  {
    SCOPED_TRACE("dimmed without a disabled picture");
    expectColor(pixel(200, 300), Color4B(100, 0, 0, 255));
  }
  // The picture arrives while the button is already disabled, and the next draw must use it at
  // full strength, so blue reads 200 and not 100.
  b->setDisabledPicture("w/blue.png");
  draw();
  expectColor(pixel(200, 300), Color4B(0, 0, 200, 255));
}

TEST_F(WidgetDrawing, APressedButtonWithoutAPressedPictureGrows) {
  Button* b = Button::create("w/red.png");
  b->setPosition(200, 300);
  scene()->addChild(b);
  draw();
  // The right edge at rest is x = 250, so 252 is background. For the pressed button to cover it,
  // the half width must grow from 50 to more than 52, a scale above 1.04.
  expectColor(pixel(252, 300), kBackground);
  input().touchDown({200, 300});
  draw();
  expectColor(pixel(252, 300), Color4B(200, 0, 0, 255));
  input().touchUp({200, 300});
}

TEST_F(WidgetDrawing, SizedPicturesStretch) {
  ImageView* image = ImageView::create("w/blue.png");
  // Centred on (360, 640), the stretched picture covers x 210 to 510 and y 630 to 650. At its own
  // size it would cover x 310 to 410 and y 610 to 670, so the probe at x = 500 proves the widening
  // and the one at y = 655 proves the flattening.
  image->setSize(Size(300, 20));
  image->setPosition(360, 640);
  scene()->addChild(image);
  draw();
  expectColor(pixel(500, 640), Color4B(0, 0, 200, 255));
  expectColor(pixel(360, 655), kBackground);
}

TEST_F(WidgetDrawing, PanelsFillTheirBackgroundAndCanCutTheirChildren) {
  Panel* panel = Panel::create(Size(100, 100));
  // The position is the panel's corner and not its centre: it covers 100 to 200 on both axes. The
  // child's centre is relative to that corner, so it lands on (200, 150) and spans x 150 to 250.
  // Hence 120 shows only background colour, 190 the child inside the panel and 230 the part
  // hanging out.
  panel->setPosition(100, 100);
  panel->setBackgroundColor(Color4B(0, 0, 0, 255));
  ImageView* child = ImageView::create("w/red.png");
  child->setPosition(100, 50);  // half of it hangs out to the right
  panel->addChild(child);
  scene()->addChild(panel);
  draw();
  expectColor(pixel(120, 150), Color4B(0, 0, 0, 255));
  expectColor(pixel(190, 150), Color4B(200, 0, 0, 255));
  expectColor(pixel(230, 150), Color4B(200, 0, 0, 255));
  // Clipping is switched on after a first draw, so the change has to reach a tree that has already
  // been drawn.
  panel->setClipping(true);
  draw();
  expectColor(pixel(190, 150), Color4B(200, 0, 0, 255));
  {
    SCOPED_TRACE("cut at the panel's edge");
    expectColor(pixel(230, 150), kBackground);
  }
}

TEST_F(WidgetDrawing, PageViewsShowOnlyTheCurrentPage) {
  PageView* pages = PageView::create(Size(400, 200));
  // The view covers x 100 to 500 and y 100 to 300, with (300, 200) at its middle. Each page is
  // filled by an image of the view's full size, so the colour at the middle tells which page is
  // showing. A second page laid out to the right would cover x 500 to 900, which is why 600 is
  // probed.
  pages->setPosition(100, 100);
  for (const char* pic : {"w/red.png", "w/green.png"}) {
    Panel* p = Panel::create();
    ImageView* fill = ImageView::create(pic);
    fill->setSize(Size(400, 200));
    fill->setPosition(200, 100);
    p->addChild(fill);
    pages->addPage(p);
  }
  scene()->addChild(pages);
  draw();
  expectColor(pixel(300, 200), Color4B(200, 0, 0, 255));
  {
    SCOPED_TRACE("the next page is cut away");
    expectColor(pixel(600, 200), kBackground);
  }
  // Pages count from 0, so this selects the green one.
  pages->setCurrentPage(1);
  draw();
  expectColor(pixel(300, 200), Color4B(0, 200, 0, 255));
}

TEST_F(WidgetDrawing, AMissingPictureDrawsNothingAndIsLoggedOnce) {
  // Capturing starts before the widgets are created, so a message counts whether it is written at
  // creation or while drawing. Three widgets and two draws give it several chances to repeat.
  testing::internal::CaptureStderr();
  Button* a = Button::create("w/missing_button.png");
  Button* b = Button::create("w/missing_button.png");
  ImageView* c = ImageView::create("w/missing_button.png");
  a->setPosition(100, 100);
  b->setPosition(300, 100);
  c->setPosition(500, 100);
  // Only this button gets a size by hand; it provides the area that the tap at the end has to hit.
  a->setSize(Size(80, 80));
  scene()->addChild(a);
  scene()->addChild(b);
  scene()->addChild(c);
  draw();
  draw();
  std::string log = testing::internal::GetCapturedStderr();
  size_t first = log.find("w/missing_button.png");
  // This must stop the test on failure: npos + 1 wraps to 0, and the search for a second mention
  // would then pass without meaning anything.
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("w/missing_button.png", first + 1), std::string::npos) << log;
  expectColor(pixel(100, 100), kBackground);
  expectColor(pixel(300, 100), kBackground);
  NodeDescription d;
  b->describe(d);
  EXPECT_EQ(d.picture, "w/missing_button.png") << "the dump still names what the code asked for";

  int clicks = 0;
  a->setOnClick([&](Widget*) { ++clicks; });
  tap(100, 100);
  EXPECT_EQ(clicks, 1) << "a sized button without its picture still works";
}

TEST_F(WidgetDrawing, AnIdleScreenOfWidgetsNeedsNoRedraw) {
  Button* b = Button::create("w/red.png");
  b->setTitleText("OK");
  b->setPosition(200, 300);
  scene()->addChild(b);
  // The first call uses up the redraw caused by adding the button, and the second one any that the
  // two frames asked for. Only then does a clear flag show that an idle screen stays idle.
  Director::instance().drawIfNeeded();
  frames(2);
  Director::instance().drawIfNeeded();
  EXPECT_FALSE(Director::instance().needsDraw()) << "drawing changed nothing";
  input().touchDown({200, 300});
  EXPECT_TRUE(Director::instance().needsDraw());
  input().touchUp({200, 300});
}

}  // namespace
