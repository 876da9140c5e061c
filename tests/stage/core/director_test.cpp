// Scene changes, fades, background and foreground, and the main-thread queue.
#include <gtest/gtest.h>

#include "stage/actions.h"
#include "stage/director.h"
#include "stage/layer.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

// Steps the director frame by frame through the fixture and checks when scene changes, fades, time
// and posted functions take effect. Watched scenes append their lifecycle events to one shared
// string, so comparing that string shows which hooks ran and in what order. Tests that look at the
// picture call draw() before they read pixels. One second is 60 fixture frames, which is how frame
// counts relate to fade and timer lengths.
class Scenes : public StageTest {
 protected:
  // Outlives the scenes, which still report their exit when the fixture resets the director.
  std::string log;
};

struct Watched : Scene {
  static Watched* make(std::string* log, const std::string& name) {
    // The scene starts with no owner but the autorelease pool, so it has to be handed to the
    // director before the frame ends. Name and log are set here because the hooks use both without
    // a check.
    auto* s = new Watched();
    s->init();
    s->log = log;
    s->setName(name);
    s->autorelease();
    return s;
  }
  void onEnter() override {
    Scene::onEnter();
    *log += name() + ":enter ";
  }
  void onExit() override {
    *log += name() + ":exit ";
    Scene::onExit();
  }
  void onEnterBackground() override { *log += name() + ":background "; }
  void onEnterForeground() override { *log += name() + ":foreground "; }
  std::string* log = nullptr;
};

TEST_F(Scenes, ReplaceTakesEffectAtTheNextFrame) {
  Director& d = Director::instance();
  // The call only notes the wish: the log stays empty until a frame has run.
  d.replaceScene(Watched::make(&log, "a"));
  EXPECT_EQ(log, "");
  frames(1);
  EXPECT_EQ(log, "a:enter ");
  EXPECT_EQ(d.runningScene()->name(), "a");
  d.replaceScene(Watched::make(&log, "b"));
  frames(1);
  // The old scene leaves before the new one enters, so the two are never both entered.
  EXPECT_EQ(log, "a:enter a:exit b:enter ");
}

TEST_F(Scenes, FadeSwapsScenesWhenItIsOverAndDrawsTheColour) {
  Director& d = Director::instance();
  Watched* a = Watched::make(&log, "a");
  a->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
  d.replaceScene(a);
  frames(1);
  Watched* b = Watched::make(&log, "b");
  b->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
  d.replaceSceneWithFade(b, 1.0f, Color3B(30, 30, 30));
  // Drops "a:enter " so that the empty log checked further down speaks for the fade alone.
  log.clear();
  frames(15);  // a quarter: the old scene half covered
  EXPECT_EQ(d.runningScene(), a);
  EXPECT_TRUE(d.inTransition());
  draw();
  Color4B quarter = pixel(360, 640);
  EXPECT_NEAR(quarter.r, (255 + 30) / 2, 3);
  frames(15);  // half: all colour
  draw();
  EXPECT_NEAR(pixel(360, 640).r, 30, 2);
  frames(15);  // three quarters: the new scene shows through
  draw();
  Color4B three = pixel(360, 640);
  // Half the fade colour lies over pure blue: blue is (255 + 30) / 2 = 142, red is (0 + 30) / 2 =
  // 15.
  EXPECT_NEAR(three.b, (255 + 30) / 2, 3);
  EXPECT_NEAR(three.r, 15, 3);
  EXPECT_EQ(log, "");
  // 45 + 16 = 61 frames, one more than the second needs, so small rounding in the summed steps
  // cannot leave the fade unfinished.
  frames(16);
  EXPECT_EQ(log, "a:exit b:enter ");
  EXPECT_EQ(d.runningScene(), b);
  EXPECT_FALSE(d.inTransition());
  draw();
  EXPECT_EQ(pixel(360, 640), Color4B(0, 0, 255, 255));
}

// A scene that is being replaced stops acting for the player at once: neither its timers nor its
// actions run through the fade (or until the next frame for a direct change).
TEST_F(Scenes, TheReplacedSceneStopsItsTimersAndActionsWhenTheReplacementStarts) {
  Director& d = Director::instance();
  for (float fade : {1.5f, 0.f}) {
    Watched* a = Watched::make(&log, "a");
    Layer* game = Layer::create();
    a->addChild(game);
    d.replaceScene(a);
    frames(1);
    int timers = 0, calls = 0;
    game->scheduleOnce([&](float) { ++timers; }, 0.2f, "success");
    game->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create(std::function<void()>([&] { ++calls; }))}));
    // Six frames are 0.1 s, half of the 0.2 s delays, so the timer and the action are both still
    // pending when the replacement starts.
    frames(6);
    Watched* b = Watched::make(&log, "b");
    if (fade > 0) d.replaceSceneWithFade(b, fade, Color3B(30, 30, 30));
    else d.replaceScene(b);
    // 120 frames are 2 s, enough for the 1.5 s fade and for the delays had they kept running.
    frames(120);
    EXPECT_EQ(d.runningScene(), b);
    EXPECT_EQ(timers, 0) << "fade " << fade;
    EXPECT_EQ(calls, 0) << "fade " << fade;
    // The new scene runs its own.
    b->scheduleOnce([&](float) { ++timers; }, 0.1f, "own");
    frames(10);
    EXPECT_EQ(timers, 1);
  }
}

TEST_F(Scenes, BackgroundReachesTheSceneAndHoldsTime) {
  Director& d = Director::instance();
  Watched* a = Watched::make(&log, "a");
  d.replaceScene(a);
  frames(1);
  int ticks = 0;
  a->schedule([&](float) { ++ticks; }, 0, "t");
  // Called twice on purpose: the log at the end holds a single background event, so the repeat
  // does nothing.
  d.enterBackground();
  d.enterBackground();
  frames(10);
  EXPECT_EQ(ticks, 0);
  d.enterForeground();
  Director::instance().frame(5.0f);
  EXPECT_EQ(d.lastDelta(), 0) << "the time away does not arrive as one huge frame";
  frames(1);
  // Two frames since the return give two ticks, the one of zero length included.
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(log, "a:enter a:background a:foreground ");
}

TEST_F(Scenes, PostedFunctionsRunAtTheNextFrameInOrder) {
  Director& d = Director::instance();
  d.runOnMainThread([&] { log += "1"; });
  d.runOnMainThread([&] {
    log += "2";
    d.runOnMainThread([&] { log += "3"; });  // posted while running: next frame
  });
  EXPECT_EQ(log, "");
  frames(1);
  // Work posted by a running function waits a frame, so a function that posts itself again cannot
  // keep one frame going for ever.
  EXPECT_EQ(log, "12");
  frames(1);
  EXPECT_EQ(log, "123");
}

TEST_F(Scenes, OverlayIsDrawnAboveAndSurvivesSceneChanges) {
  Director& d = Director::instance();
  // The overlay belongs to the director and not to a scene, so its child is still there after the
  // change.
  d.overlay()->addChild(LayerColor::create(Color4B(255, 0, 0, 255), Size(10, 10)));
  d.replaceScene(Scene::create());
  frames(1);
  draw();
  EXPECT_EQ(pixel(5, 5), Color4B(255, 0, 0, 255));
  EXPECT_EQ(d.overlay()->childCount(), 1u);
}

TEST_F(Scenes, IdleFramesNeedNoDrawing) {
  Director& d = Director::instance();
  Node* n = Node::create();
  scene()->addChild(n);
  draw();
  frames(3);
  // Drawing settled the earlier changes, and frames in which nothing changes do not ask for a new
  // picture.
  EXPECT_FALSE(d.needsDraw());
  n->setPosition(1, 1);
  EXPECT_TRUE(d.needsDraw());
  EXPECT_TRUE(d.drawIfNeeded());
  // The first call drew and used up the request, so the second has nothing to do and says so.
  EXPECT_FALSE(d.drawIfNeeded());
}

}  // namespace
}  // namespace stage::testing
