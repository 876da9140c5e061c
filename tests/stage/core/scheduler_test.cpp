// Timers: per-frame updates, intervals, one-shots, repeats, pause and resume.
#include <gtest/gtest.h>

#include "stage/node.h"
#include "stage/scheduler.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

class Timers : public StageTest {};

// Counts the per-frame updates and sums their time steps, so a test can check both how often and
// with what dt they came.
struct Updating : Node {
  static Updating* make() { return makeAutoreleased<Updating>(); }
  void update(float dt) override {
    ++calls;
    total += dt;
  }
  int calls = 0;
  float total = 0;
};

TEST_F(Timers, UpdateRunsEveryFrameOnlyWhileTheNodeRuns) {
  Updating* n = Updating::make();
  RefPtr<Updating> keep(n);  // not in the tree yet: nothing else keeps it past the frame
  n->scheduleUpdate();
  frames(3);
  EXPECT_EQ(n->calls, 0) << "not in the scene yet";
  scene()->addChild(n);
  frames(3);
  EXPECT_EQ(n->calls, 3);
  EXPECT_NEAR(n->total, 3.f / 60, 1e-5);
  n->removeFromParent(false);  // keeps its timers, but they wait
  frames(2);
  EXPECT_EQ(n->calls, 3);
  // No new scheduleUpdate is needed: the update that waited outside the tree goes on, taking the
  // count from 3 to 4.
  scene()->addChild(n);
  frames(1);
  EXPECT_EQ(n->calls, 4);
}

TEST_F(Timers, IntervalsOneShotsAndRepeatCounts) {
  Node* n = Node::create();
  scene()->addChild(n);
  std::vector<int> everySecond, once, thrice;
  // The callbacks capture this counter by reference and the loop below advances it, so each list
  // holds the numbers of the frames in which its timer fired.
  int frame = 0;
  n->schedule([&](float) { everySecond.push_back(frame); }, 1.0f, "sec");
  n->scheduleOnce([&](float) { once.push_back(frame); }, 0.5f, "once");
  // First call after 0.25 s, then two more, every 0.5 s.
  n->schedule([&](float) { thrice.push_back(frame); }, 0.5f, 2, 0.25f, "three");
  for (frame = 1; frame <= 200; ++frame) Director::instance().frame(1.f / 60);
  // At 60 frames a second, 1 s is 60 frames, and the fourth call would come at 240, after the loop
  // ends. The one-shot needs 30 frames. The third timer starts at 15 and adds 30 twice.
  EXPECT_EQ(everySecond, (std::vector<int>{60, 120, 180}));
  EXPECT_EQ(once, (std::vector<int>{30}));
  EXPECT_EQ(thrice, (std::vector<int>{15, 45, 75}));
  EXPECT_TRUE(n->isScheduled("sec"));
  EXPECT_FALSE(n->isScheduled("once"));
  EXPECT_FALSE(n->isScheduled("three"));
}

TEST_F(Timers, ALongFrameCatchesUpAndZeroIntervalRunsOncePerFrame) {
  Node* n = Node::create();
  scene()->addChild(n);
  int ticks = 0, perFrame = 0;
  n->schedule([&](float dt) {
    ++ticks;
    EXPECT_FLOAT_EQ(dt, 0.1f);
  }, 0.1f, "tick");
  n->schedule([&](float) { ++perFrame; }, 0, "frame");
  // 0.35 s holds three whole intervals of 0.1 s, so the timer fires three times, each with dt 0.1
  // and not the length of the frame. The zero interval still fires once.
  Director::instance().frame(0.35f);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(perFrame, 1);
}

TEST_F(Timers, PauseHoldsAndResumeContinuesWhereItStopped) {
  Node* n = Node::create();
  scene()->addChild(n);
  int calls = 0;
  n->schedule([&](float) { ++calls; }, 0.5f, "half");
  frames(20);  // 1/3 s
  n->pause();
  // These 2 s would be enough for four calls if paused time counted.
  frames(120);
  EXPECT_EQ(calls, 0);
  n->resume();
  // The 20 frames before the pause and these 10 make 30, which is 0.5 s.
  frames(10);  // 1/2 s reached
  EXPECT_EQ(calls, 1);
}

TEST_F(Timers, TimerMayUnscheduleOrRescheduleItselfWhileRunning) {
  Node* n = Node::create();
  scene()->addChild(n);
  int a = 0, b = 0;
  n->schedule([&](float) {
    if (++a == 2) n->unschedule("a");
  }, 0, "a");
  n->schedule([&](float) {
    ++b;
    n->schedule([&](float) { b += 100; }, 0, "b");  // replaces itself
  }, 0, "b");
  frames(5);
  EXPECT_EQ(a, 2);
  // The first frame runs the original and adds 1. The replacement starts with the next frame and
  // adds 100 in each of the remaining four, which gives 401.
  EXPECT_EQ(b, 1 + 4 * 100);
}

TEST_F(Timers, UpdatePrioritiesRunLowFirst) {
  Scheduler& s = Director::instance().scheduler();
  std::string order;
  // Only the addresses are used, as the keys of three targets, so the values are never set.
  int t1, t2, t3;
  s.scheduleUpdate(&t1, 5, [&](float) { order += "c"; }, false);
  s.scheduleUpdate(&t2, -1, [&](float) { order += "a"; }, false);
  s.scheduleUpdate(&t3, 0, [&](float) { order += "b"; }, false);
  s.update(0.016f);
  EXPECT_EQ(order, "abc");
  // The scheduler belongs to the director and outlives this test, while the targets and the
  // captured string are locals. The entries must be gone before the function returns.
  s.unscheduleAll(&t1);
  s.unscheduleAll(&t2);
  s.unscheduleAll(&t3);
}

}  // namespace
}  // namespace stage::testing
