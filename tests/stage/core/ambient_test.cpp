// Ambient nodes: their actions and per-frame update run at their own low rate, on shared frames,
// and still reach the same values at the same time as at full rate.
#include <gtest/gtest.h>

#include <vector>

#include "stage/actions.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

class Ambient : public StageTest {};

struct Counting : Node {
  static Counting* make() {
    auto* n = new Counting();
    n->init();
    n->autorelease();
    return n;
  }
  void update(float dt) override {
    ++calls;
    total += dt;
  }
  int calls = 0;
  float total = 0;
};

TEST_F(Ambient, ActionsStepOnTheIntervalOnSharedFramesAndEndOnTime) {
  Node* slow = Node::create();
  Node* slowToo = Node::create();
  Node* plain = Node::create();
  slow->setAmbientInterval(1.f / 12);
  slowToo->setAmbientInterval(1.f / 12);
  for (Node* n : {slow, slowToo, plain}) {
    scene()->addChild(n);
    n->setOpacity(255);
  }
  slow->runAction(FadeTo::create(1, 0));
  slowToo->runAction(MoveTo::create(1.7f, Vec2(170, 0)));  // started together, another length
  plain->runAction(FadeTo::create(1, 0));
  std::vector<int> slowFrames, slowTooFrames;
  int plainChanges = 0;
  for (int f = 0; f < 60; ++f) {
    const uint8_t a = slow->opacity(), p = plain->opacity();
    const float x = slowToo->x();
    frames(1);
    if (slow->opacity() != a) slowFrames.push_back(f);
    if (slowToo->x() != x) slowTooFrames.push_back(f);
    if (plain->opacity() != p) ++plainChanges;
    // Never further behind the full-rate node than one interval's worth of fading.
    EXPECT_LE(int(slow->opacity()) - int(plain->opacity()), 255 / 12 + 2) << "frame " << f;
    EXPECT_GE(int(slow->opacity()), int(plain->opacity()));
  }
  EXPECT_GE(plainChanges, 59);
  EXPECT_GE(slowFrames.size(), 11u);
  EXPECT_LE(slowFrames.size(), 13u);
  EXPECT_EQ(slowFrames, slowTooFrames);
  frames(6);  // the next interval frame
  EXPECT_EQ(slow->opacity(), 0);
  EXPECT_EQ(slow->runningActionCount(), 0u);
  frames(40);
  EXPECT_FLOAT_EQ(slowToo->x(), 170);
  EXPECT_EQ(slowToo->runningActionCount(), 0u);
}

TEST_F(Ambient, TheUpdateGathersTheTimeAndLandsWithTheActions) {
  Counting* ticker = Counting::make();
  Node* fader = Node::create();
  ticker->setAmbientInterval(0.1f);
  fader->setAmbientInterval(0.1f);
  scene()->addChild(ticker);
  scene()->addChild(fader);
  ticker->scheduleUpdate();
  fader->runAction(FadeTo::create(10, 0));
  int lastCalls = 0;
  for (int f = 0; f < 120; ++f) {
    const uint8_t a = fader->opacity();
    frames(1);
    const bool updated = ticker->calls != lastCalls;
    lastCalls = ticker->calls;
    EXPECT_EQ(updated, fader->opacity() != a) << "frame " << f;
  }
  EXPECT_GE(ticker->calls, 19);
  EXPECT_LE(ticker->calls, 21);
  EXPECT_NEAR(ticker->total, 2.f, 0.1f + 1e-3f);
  // Back to every frame, the time gathered so far included.
  ticker->setAmbientInterval(0);
  const float before = ticker->total;
  frames(10);
  EXPECT_EQ(ticker->calls, lastCalls + 10);
  EXPECT_GE(ticker->total - before, 10.f / 60 - 1e-4f);
}

}  // namespace
}  // namespace stage::testing
