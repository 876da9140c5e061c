// How long the app may go without a frame (Director::quietSeconds), which the web page's loop
// sleeps: what wants the next frame, what only a later one, and that a loop sleeping what it is
// told misses no timer or ambient step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "stage/actions.h"
#include "stage/layer.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

class Quiet : public StageTest {
 protected:
  // The frame that drew the scene's first picture is behind us.
  void settle() {
    frames(1);
    Director::instance().drawIfNeeded();
  }
};

struct Updating : Node {
  static Updating* make() {
    auto* n = new Updating();
    n->init();
    n->autorelease();
    return n;
  }
  void update(float) override { ++calls; }
  int calls = 0;
};

TEST_F(Quiet, OnlyWhatActsEveryFrameWantsTheNextOne) {
  struct Case {
    const char* what;
    std::function<void(Scene*)> setUp;
    double low, high;     // quietSeconds() lies in [low, high]
    double polled = -1;   // with polls every 0.1 s: this (-1: as without)
    const char* busy = "";  // the start of what wants the next frame
    std::function<void(Scene*)> afterDrawing = nullptr;
  };
  const Case cases[] = {
      {"nothing at all", [](Scene*) {}, kForever, kForever},
      {"a timer every half second", [](Scene* s) { s->schedule([](float) {}, 0.5f, "t"); }, 0.49, 0.5},
      {"a one-shot in two seconds", [](Scene* s) { s->scheduleOnce([](float) {}, 2.f, "t"); }, 1.99, 2.0},
      {"a delayed repeating timer", [](Scene* s) { s->schedule([](float) {}, 0.2f, 3, 1.f, "t"); }, 0.99, 1.0},
      {"a per-frame timer", [](Scene* s) { s->schedule([](float) {}, 0, "t"); }, 0, 0, 0.1,
       "the per-frame timer t of Scene"},
      {"a per-frame update", [](Scene* s) { s->addChild(Updating::make()); s->children().back()->scheduleUpdate(); },
       0, 0, 0.1, "the per-frame update of Node"},
      {"an ambient node's update",
       [](Scene* s) {
         Node* n = Updating::make();
         n->setAmbientInterval(0.25f);
         s->addChild(n);
         n->scheduleUpdate();
       },
       0.01, 0.25},
      {"an action", [](Scene* s) { s->addChild(Node::create()); s->children().back()->runAction(DelayTime::create(3)); },
       0, 0, 0, "an action of Node"},
      {"an ambient node's action",
       [](Scene* s) {
         Node* n = Node::create();
         n->setAmbientInterval(0.25f);
         s->addChild(n);
         n->runAction(FadeTo::create(3, 0));
       },
       0.01, 0.25},
      {"a paused node's action and timer",
       [](Scene* s) {
         Node* n = Node::create();
         s->addChild(n);
         n->runAction(FadeTo::create(3, 0));
         n->schedule([](float) {}, 0, "t");
         n->pause();
       },
       kForever, kForever},
      {"a node changed since the last picture",
       [](Scene* s) { s->addChild(LayerColor::create(Color4B(10, 20, 30, 255), Size(50, 50))); }, 0, 0, 0, "drawing",
       [](Scene* s) { s->children().back()->setOpacity(7); }},
      {"a call posted from elsewhere", [](Scene*) { Director::instance().runOnMainThread([] {}); }, 0, 0, 0,
       "a posted call"},
      {"a scene waiting to take over", [](Scene*) { Director::instance().replaceScene(Scene::create()); }, 0, 0, 0,
       "a scene change"},
      {"an action in the background",
       [](Scene* s) {
         s->runAction(FadeTo::create(3, 0));
         Director::instance().enterBackground();
       },
       kForever, kForever},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Director::instance().reset();
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    settle();
    c.setUp(scene);
    Director::instance().drawIfNeeded();
    if (c.afterDrawing) c.afterDrawing(scene);
    std::string why;
    const double quiet = Director::instance().quietSeconds(&why);
    EXPECT_GE(quiet, c.low);
    EXPECT_LE(quiet, c.high);
    EXPECT_EQ(why.rfind(c.busy, 0), 0u) << why;
    if (quiet > 0) {
      EXPECT_EQ(why, "");
    }
    const double polled = c.polled < 0 ? quiet : c.polled;
    EXPECT_DOUBLE_EQ(Director::instance().quietSeconds(nullptr, 0.1), polled);
  }
}

// A loop that sleeps what it is told and then steps the time it slept (as the web page's does)
// calls every timer as often as one stepping every 1/60 s, and ambient steps land alike.
TEST_F(Quiet, ALoopSleepingWhatItIsToldMissesNothing) {
  struct Counts {
    int fast = 0, slow = 0, once = 0, ambientSteps = 0;
    bool operator==(const Counts& o) const {
      return fast == o.fast && slow == o.slow && once == o.once && ambientSteps == o.ambientSteps;
    }
  };
  auto run = [this](bool sleeping) {
    Director::instance().reset();
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    Counts n;
    scene->schedule([&n](float) { ++n.fast; }, 0.3f, "fast");
    scene->schedule([&n](float) { ++n.slow; }, 0.7f, "slow");
    scene->scheduleOnce([&n](float) { ++n.once; }, 1.9f, "once");
    Node* twinkle = Node::create();
    twinkle->setAmbientInterval(1.f / 12);
    scene->addChild(twinkle);
    twinkle->runAction(RepeatForever::create(Sequence::create({FadeTo::create(0.4f, 0), FadeTo::create(0.4f, 255)})));
    double t = 0;
    int frameCount = 0;
    while (t < 5.0 && ++frameCount < 100000) {
      double dt = 1.0 / 60;
      if (sleeping) {
        Director::instance().drawIfNeeded();
        const double quiet = Director::instance().quietSeconds();
        if (quiet > 1.0 / 60) dt = std::min(quiet, 5.0 - t + 1e-6);
      }
      const uint8_t before = twinkle->opacity();
      Director::instance().frame(float(dt));
      if (twinkle->opacity() != before) ++n.ambientSteps;
      t += dt;
    }
    return std::pair{n, frameCount};
  };
  const auto [stepped, steppedFrames] = run(false);
  const auto [slept, sleptFrames] = run(true);
  EXPECT_EQ(stepped.fast, 16);
  EXPECT_EQ(stepped.slow, 7);
  EXPECT_EQ(stepped.once, 1);
  EXPECT_EQ(slept.fast, stepped.fast);
  EXPECT_EQ(slept.slow, stepped.slow);
  EXPECT_EQ(slept.once, stepped.once);
  EXPECT_NEAR(slept.ambientSteps, stepped.ambientSteps, 1);
  EXPECT_LT(sleptFrames, steppedFrames / 3) << "the sleeping loop ran only the frames with something to do";
}

TEST_F(Quiet, APostedCallWakesASleepingLoop) {
  static int woken = 0;
  woken = 0;
  Director::instance().setWakeHook([] { ++woken; });
  Director::instance().runOnMainThread([] {});
  Director::instance().runOnMainThread([] {});
  Director::instance().setWakeHook(nullptr);
  Director::instance().runOnMainThread([] {});
  EXPECT_EQ(woken, 2);
}

}  // namespace
}  // namespace stage::testing

namespace stage::testing {
namespace {

// Per-frame updates count as polls only while they change nothing on screen: one that moves a
// node is animating it; an action's change is the action's, and an ambient node's update
// changes the screen at its own rate.
TEST_F(Quiet, UpdatesThatChangeTheScreenAreNotPolls) {
  Node* moved = LayerColor::create(Color4B(10, 20, 30, 255), Size(50, 50));
  Node* faded = LayerColor::create(Color4B(10, 20, 30, 255), Size(50, 50));
  struct Drifting : Updating {
    void update(float) override { setPosition(x() + 1, 0); }
  };
  auto* drift = new Drifting();
  drift->init();
  drift->autorelease();
  drift->setAmbientInterval(1.f / 60);
  scene()->addChild(moved);
  scene()->addChild(faded);
  scene()->addChild(drift);
  drift->scheduleUpdate();
  bool move = false;
  int polls = 0;
  scene()->schedule([&](float) {
    ++polls;
    if (move) moved->setPosition(moved->x() + 1, 0);
  }, 0, "poll");
  faded->runAction(FadeTo::create(2, 0));
  frames(2);
  EXPECT_FALSE(Director::instance().timersDamaged()) << "only the action changed something";
  move = true;
  frames(1);
  EXPECT_TRUE(Director::instance().timersDamaged());
  move = false;
  frames(1);
  EXPECT_FALSE(Director::instance().timersDamaged());
  EXPECT_EQ(polls, 4);
}

}  // namespace
}  // namespace stage::testing
