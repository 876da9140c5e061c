// Actions and easing: values at chosen moments, composition, reversal.
#include <gtest/gtest.h>

#include "stage/actions.h"
#include "stage/animation.h"
#include "stage/ease.h"
#include "stage/sprite.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

class Actions : public StageTest {
 protected:
  // Made on first use and put into the scene, which keeps it alive and lets its actions advance
  // with the frames.
  Node* node() {
    if (!node_) {
      node_ = Node::create();
      scene()->addChild(node_);
    }
    return node_;
  }
  // Runs frames of exactly `step` seconds until `seconds` have passed.
  static void run(float seconds, float step = 0.05f) {
    // Adding 0.5 rounds to the nearest frame count. 0.3 s at 0.05 s is 6 frames, but a quotient
    // just below 6 would be cut to 5 without it.
    int n = int(seconds / step + 0.5f);
    frames(n, step);
  }

 private:
  Node* node_ = nullptr;
};

TEST_F(Actions, IntervalActionsReachTheirValuesOnTime) {
  Node* n = node();
  n->setPosition(100, 100);
  n->runAction(MoveTo::create(1, Vec2(200, 300)));
  n->runAction(RotateBy::create(1, 90));
  n->runAction(FadeTo::create(1, 55));
  run(0.5f);
  EXPECT_NEAR(n->x(), 150, 1e-3);
  EXPECT_NEAR(n->y(), 200, 1e-3);
  EXPECT_NEAR(n->rotation(), 45, 1e-3);
  // The fade starts from the full opacity of 255, so halfway to 55 is 155.
  EXPECT_EQ(n->opacity(), 155);
  // Goes on to 1.1 s, past the end of all three actions. They must stop exactly on their targets
  // and be dropped by the node, hence the exact comparisons.
  run(0.6f);
  EXPECT_EQ(n->position(), Vec2(200, 300));
  EXPECT_FLOAT_EQ(n->rotation(), 90);
  EXPECT_EQ(n->opacity(), 55);
  EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(Actions, ScaleTintAndTheShortWayRound) {
  Node* n = node();
  n->setScale(2);
  n->setRotation(350);
  n->setColor(Color3B(0, 100, 200));
  n->runAction(ScaleBy::create(1, 3, 0.5f));
  n->runAction(RotateTo::create(1, 10));
  n->runAction(TintTo::create(1, Color3B(200, 100, 0)));
  run(0.5f);
  // ScaleBy multiplies the scale at its start by a factor that grows from 1. Halfway the factors
  // are 2 for x and 0.75 for y, giving 4 and 1.5.
  EXPECT_NEAR(n->scaleX(), 2 * 2, 1e-3);
  EXPECT_NEAR(n->scaleY(), 2 * 0.75f, 1e-3);
  EXPECT_NEAR(n->rotation(), 360, 1e-3) << "350 -> 10 turns 20 degrees, not 340";
  EXPECT_EQ(n->color(), Color3B(100, 100, 100));
  run(0.5f);
  EXPECT_NEAR(n->scaleX(), 6, 1e-3);
  // The angle is not folded back into 0..360: the short way from 350 to 10 ends at 370.
  EXPECT_NEAR(n->rotation(), 370, 1e-3);
}

TEST_F(Actions, SequenceRunsInOrderAndSpawnTogether) {
  Node* n = node();
  std::vector<std::string> events;
  n->runAction(Sequence::create({
      MoveBy::create(0.5f, Vec2(100, 0)),
      CallFunc::create([&] { events.push_back("moved " + std::to_string(int(n->x()))); }),
      Hide::create(),
      Spawn::create({MoveBy::create(1, Vec2(0, 100)), FadeOut::create(0.5f)}),
      CallFunc::create([&] { events.push_back("done"); }),
  }));
  // The instant actions take no time, so the callback and Hide happen in the frame that completes
  // the move.
  run(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"moved 100"}));
  EXPECT_FALSE(n->isVisible());
  // At 1.0 s the spawn has run for 0.5 s: its one-second move is half done while its fade is
  // complete. The spawn lasts as long as its longest part, so "done" has to wait until 1.5 s.
  run(0.5f);
  EXPECT_NEAR(n->y(), 50, 1e-3);
  EXPECT_EQ(n->opacity(), 0) << "the short part of the spawn is over";
  run(0.5f);
  EXPECT_NEAR(n->y(), 100, 1e-3);
  EXPECT_EQ(events.back(), "done");
}

TEST_F(Actions, OneLongFrameFinishesEveryStepOfASequence) {
  Node* n = node();
  int calls = 0;
  n->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                                 MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })}));
  // One frame of 5 s covers the whole 0.2 s sequence. The time left over by each step must pass on
  // to the next, or the second move and call would wait for later frames.
  frames(1, 5.f);
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(n->x(), 20, 1e-3);
}

TEST_F(Actions, RepeatAndRepeatForeverKeepTheirRhythm) {
  Node* n = node();
  int beats = 0;
  n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++beats; })}), 3));
  Node* m = Node::create();
  scene()->addChild(m);
  m->runAction(RepeatForever::create(RotateBy::create(1, 360)));
  // Three rounds of 0.25 s are over after 0.75 s, and the remaining time must add no fourth beat.
  // The endless rotation makes 2.25 turns, or 810 degrees, which leaves 90.
  run(2.25f);
  EXPECT_EQ(beats, 3);
  EXPECT_NEAR(std::fmod(m->rotation(), 360.f), 90, 1e-2);
  EXPECT_EQ(m->runningActionCount(), 1u);
  m->stopAllActions();
  EXPECT_EQ(m->runningActionCount(), 0u);
}

TEST_F(Actions, ReverseUndoesTheMove) {
  Node* n = node();
  n->setPosition(10, 10);
  auto* go = MoveBy::create(0.5f, Vec2(100, -50));  // used at once, before the frame ends
  auto* tint = TintBy::create(0.5f, 100, 0, 0);
  // Set after the tint was created: TintBy takes its starting colour when it begins to run, not in
  // create().
  n->setColor(Color3B(50, 50, 50));
  auto* seq = Sequence::create({go, ScaleBy::create(0.5f, 2)});
  n->runAction(Sequence::create({seq, seq->reverse()}));
  n->runAction(Sequence::create({tint, tint->reverse()}));
  // After 1 s the first sequence has moved and then scaled, while the shorter tint has already
  // gone to red 150 and back to 50.
  run(1.0f);
  EXPECT_NEAR(n->x(), 110, 1e-3);
  EXPECT_NEAR(n->scale(), 2, 1e-3);
  EXPECT_EQ(n->color(), Color3B(50, 50, 50));
  // The reversed sequence plays its parts backwards, first undoing the scale and then the move.
  run(1.0f);
  EXPECT_NEAR(n->x(), 10, 1e-3);
  EXPECT_NEAR(n->y(), 10, 1e-3);
  EXPECT_NEAR(n->scale(), 1, 1e-3);
  EXPECT_TRUE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()) != nullptr);
}

TEST_F(Actions, StoppedByTagAndPausedWithTheNode) {
  Node* n = node();
  Action* a = n->runAction(MoveBy::create(1, Vec2(100, 0)));
  // The tag is given after the action has started, and lookup by tag still finds it.
  a->setTag(5);
  EXPECT_EQ(n->actionByTag(5), a);
  run(0.25f);
  n->pause();
  // Time spent paused is not made up on resume: x stays at 25, and another 0.25 s brings it to 50,
  // not 100.
  run(0.5f);
  EXPECT_NEAR(n->x(), 25, 1e-3);
  n->resume();
  run(0.25f);
  EXPECT_NEAR(n->x(), 50, 1e-3);
  n->stopActionByTag(5);
  run(1);
  EXPECT_NEAR(n->x(), 50, 1e-3);
}

// For In, Out and InOut the parameter is the exponent. With 2, Out at 0.5 is 1 - 0.5 * 0.5 = 0.75,
// and InOut at 0.25 is half of 0.5 squared, 0.125. BounceOut first touches 1 at 1 / 2.75.
TEST_F(Actions, EasingCurvesHaveTheirShape) {
  struct Case {
    Easing curve;
    float param, t, expected;
  } cases[] = {
      {Easing::Linear, 0, 0.3f, 0.3f},
      {Easing::In, 2, 0.5f, 0.25f},
      {Easing::In, 3, 0.5f, 0.125f},
      {Easing::Out, 2, 0.5f, 0.75f},
      {Easing::InOut, 2, 0.25f, 0.125f},
      {Easing::InOut, 2, 0.75f, 0.875f},
      {Easing::BounceOut, 0, 1 / 2.75f, 1.0f},
      {Easing::BounceIn, 0, 0.0f, 0.0f},
      {Easing::SineOut, 0, 0.5f, 0.70710678f},
  };
  for (auto& c : cases) EXPECT_NEAR(easeValue(c.curve, c.t, c.param), c.expected, 1e-4) << int(c.curve);
  for (Easing e : {Easing::In, Easing::Out, Easing::InOut, Easing::ElasticIn, Easing::ElasticOut,
                   Easing::ElasticInOut, Easing::BackIn, Easing::BackOut, Easing::BackInOut,
                   Easing::BounceIn, Easing::BounceOut, Easing::BounceInOut, Easing::SineInOut}) {
    // Whatever a curve does in between, it must start at 0 and end at 1, or an eased action would
    // miss its start or target.
    EXPECT_NEAR(easeValue(e, 0), 0, 1e-4) << int(e);
    EXPECT_NEAR(easeValue(e, 1), 1, 1e-4) << int(e);
  }
  // Overshoots: back dips below 0 at the start, elastic out rises above 1.
  EXPECT_LT(easeValue(Easing::BackIn, 0.2f), 0);
  EXPECT_GT(easeValue(Easing::ElasticOut, 0.1f), 1);
  // A shorter period wobbles faster: the first peak comes earlier.
  auto firstPeak = [](float period) {
    // Walks the curve in steps of a thousandth and returns the first time at which the value
    // falls, or 1 if it never does.
    float prev = 0;
    for (int i = 1; i < 1000; ++i) {
      float v = easeValue(Easing::ElasticOut, float(i) / 1000, period);
      if (v < prev) return float(i) / 1000;
      prev = v;
    }
    return 1.f;
  };
  EXPECT_LT(firstPeak(0.15f), firstPeak(0.45f));
}

TEST_F(Actions, EaseBendsTheInnerActionAndReversesMirrored) {
  Node* n = node();
  // Kept: a finished action is let go by the node.
  RefPtr<Ease> e = Ease::create(MoveBy::create(1, Vec2(100, 0)), Easing::In, 2);
  n->runAction(e.get());
  run(0.5f);
  EXPECT_NEAR(n->x(), 25, 1e-2);
  run(0.5f);
  EXPECT_NEAR(n->x(), 100, 1e-3);
  // The reverse has to retrace the same path in time, so the curve is mirrored along with the
  // move. Out with 2 gives 0.75 at half time, which takes x from 100 back to 25, the point where
  // the forward run was at its own half time.
  Ease* r = e->reverse();
  EXPECT_EQ(r->curve(), Easing::Out);
  n->runAction(r);
  run(0.5f);
  EXPECT_NEAR(n->x(), 100 - 75, 1e-2);
}

TEST_F(Actions, BlinkAndFrameAnimationOnASprite) {
  // This local hides the frames() helper inside the test; run() still reaches it.
  std::vector<SpriteFrame*> frames;
  // Each texture is one pixel wider than the last, so the sprite's width tells which frame it took
  // its size from: 9 belongs to frame 1.
  for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::create(Texture::createSolid(8 + i, 8, Color4B())));
  Sprite* s = Sprite::createWithFrame(frames[0]);
  scene()->addChild(s);
  Animation* anim = Animation::create(frames, 0.25f);
  anim->setRestoreOriginalFrame(true);
  auto* animate = Animate::create(anim);
  s->runAction(animate);
  run(0.3f);
  EXPECT_EQ(s->frame(), frames[1]);
  EXPECT_EQ(s->size().width, 9);
  run(0.5f);
  EXPECT_EQ(s->frame(), frames[3]);
  run(0.3f);
  EXPECT_EQ(s->frame(), frames[0]) << "restored at the end";

  // Two blinks in 1 s take 0.5 s each, hidden in the first half and shown in the second: hidden at
  // 0.2 s, visible at 0.3 s. The node must end up visible.
  s->runAction(Blink::create(1, 2));
  run(0.2f);
  EXPECT_FALSE(s->isVisible());
  run(0.1f);
  EXPECT_TRUE(s->isVisible());
  run(0.8f);
  EXPECT_TRUE(s->isVisible());
}

}  // namespace
}  // namespace stage::testing
