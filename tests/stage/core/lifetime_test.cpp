// Reference counting: what create() hands out lives until the end of the frame unless kept,
// and a node may remove itself from inside any of its own callbacks. Run under ASan to catch
// any use after free.
#include <gtest/gtest.h>

#include "stage/actions.h"
#include "stage/input.h"
#include "stage/node.h"
#include "stage/scheduler.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

// Checks when nodes are destroyed, by letting each one raise a counter in its destructor. A fresh
// node is held only by the autorelease pool, which is emptied at the end of a frame; after that a
// parent, a RefPtr or a captured callback has to keep it. The tests therefore first get rid of the
// pool's hold, then drop the last real one and look at the counter. Several drop it from inside a
// callback of the node itself, where the caller must keep the node alive until it is done.
class Lifetime : public StageTest {};

struct Counted : Node {
  static Counted* make(int* destroyed) {
    auto* c = new Counted();
    // The node writes to this int as it dies, so the int must outlive it. Tests that keep it on
    // the stack have to see their nodes gone before they return.
    c->destroyed = destroyed;
    c->autorelease();
    return c;
  }
  ~Counted() override { ++*destroyed; }
  int* destroyed = nullptr;
};

TEST_F(Lifetime, UnkeptObjectsGoAtTheEndOfTheFrameKeptOnesStay) {
  int destroyed = 0;
  Counted::make(&destroyed);
  Counted* kept = Counted::make(&destroyed);
  scene()->addChild(kept);
  // Unlike a plain pointer, the RefPtr takes a hold of its own, so this node outlasts the frame
  // without a parent.
  RefPtr<Counted> held = Counted::make(&destroyed);
  EXPECT_EQ(destroyed, 0);
  frames(1);
  EXPECT_EQ(destroyed, 1);
  kept->removeFromParent();
  // The pool let go at the end of the frame, so the parent's hold was the last and the node dies
  // at once, without waiting for another frame.
  EXPECT_EQ(destroyed, 2);
  held.reset();
  EXPECT_EQ(destroyed, 3);
}

TEST_F(Lifetime, NodeRemovingItselfInItsTouchCallbackIsDestroyedAfterTheDispatch) {
  int destroyed = 0;
  Counted* dialog = Counted::make(&destroyed);
  dialog->setSize(720, 1280);
  scene()->addChild(dialog);
  // Empties the pool so that the scene is the only owner. Otherwise the pool would keep the dialog
  // alive and hide a missing hold in the dispatch.
  frames(1);
  TouchListener* l = listenTouches(dialog, true);
  bool sawItAlive = false;
  // The touch has to be claimed, or onEnded would never be called.
  l->onBegan = [](const Touch&) { return true; };
  l->onEnded = [&](const Touch&) {
    dialog->removeFromParent();
    // Still alive here, the dispatch holds it.
    sawItAlive = destroyed == 0 && dialog->parent() == nullptr;
    dialog->setName("closing");  // touching it must be safe
  };
  Director::instance().input().touchDown(Vec2(10, 10));
  Director::instance().input().touchUp(Vec2(10, 10));
  EXPECT_TRUE(sawItAlive);
  // The dispatch gives up its hold before touchUp returns, so no further frame is needed.
  EXPECT_EQ(destroyed, 1);
  // Its listener went with it.
  Director::instance().input().touchDown(Vec2(10, 10));
  Director::instance().input().touchUp(Vec2(10, 10));
  EXPECT_EQ(destroyed, 1);
}

TEST_F(Lifetime, NodeRemovingItselfFromAnActionOrATimer) {
  int destroyed = 0;
  Counted* a = Counted::make(&destroyed);
  Counted* b = Counted::make(&destroyed);
  Counted* c = Counted::make(&destroyed);
  scene()->addChild(a);
  scene()->addChild(b);
  scene()->addChild(c);
  // Removing the node drops its last hold while its own action is running, and the next line still
  // uses it. The move that follows in the sequence must not run on the removed node.
  a->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([a] {
                                   a->removeFromParent();
                                   a->setVisible(false);
                                 }),
                                 MoveBy::create(1, Vec2(10, 0))}));
  b->runAction(Sequence::create({MoveBy::create(0.05f, Vec2(1, 1)), RemoveSelf::create(),
                                 FadeOut::create(1)}));
  c->scheduleOnce([c](float) {
    c->removeFromParent();
    c->unscheduleAll();
  }, 0.05f, "close");
  // Ten frames are about 0.17 s, well past the 0.05 s at which all three nodes remove themselves.
  frames(10);
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(scene()->childCount(), 0u);
}

TEST_F(Lifetime, ListenerRemovedFromItsOwnCallbackStopsHearing) {
  Node* n = Node::create();
  n->setSize(100, 100);
  scene()->addChild(n);
  int began = 0;
  TouchListener* l = listenTouches(n, false);
  l->onBegan = [&](const Touch&) {
    ++began;
    // Takes the listener out while the dispatcher is still calling it. The second touch must find
    // nobody, so the count stays at 1.
    Director::instance().input().removeTouchListener(l);
    return false;
  };
  Director::instance().input().touchDown(Vec2(5, 5));
  Director::instance().input().touchUp(Vec2(5, 5));
  Director::instance().input().touchDown(Vec2(5, 5));
  Director::instance().input().touchUp(Vec2(5, 5));
  EXPECT_EQ(began, 1);
}

// A callback may hold the last reference to a node; dropping the callback destroys that node,
// whose own clean-up reaches back into the timers and actions being cleared.
TEST_F(Lifetime, DroppingATimerThatHoldsTheLastReferenceToANode) {
  int destroyed = 0;
  Counted* held = Counted::make(&destroyed);
  // Only the addresses matter: they serve as two distinct timer targets.
  static int first, second;
  Scheduler& timers = Director::instance().scheduler();
  timers.schedule(&first, "hold", [keep = RefPtr<Counted>(held)](float) {}, 1,
                  Scheduler::kRepeatForever, 0, false);
  timers.schedule(&second, "other", [](float) {}, 1, Scheduler::kRepeatForever, 0, false);
  // Leaves the reference captured by the callback as the only one, which the next line makes sure
  // of.
  AutoreleasePool::instance().drain();
  ASSERT_EQ(destroyed, 0);
  timers.unschedule(&first, "hold");
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(timers.isScheduled(&first, "hold"));
  // The neighbouring timer must come through although the dying node reaches into the scheduler in
  // the middle of the removal.
  EXPECT_TRUE(timers.isScheduled(&second, "other"));
}

TEST_F(Lifetime, StoppingAnActionThatHoldsTheLastReferenceToANode) {
  int destroyed = 0;
  Node* a = Node::create();
  scene()->addChild(a);
  Counted* held = Counted::make(&destroyed);
  // The delay of 5 s is never reached here: the callback matters only for the reference it holds.
  a->runAction(Sequence::create({DelayTime::create(5), CallFunc::create([keep = RefPtr<Counted>(held)] {})}));
  a->runAction(MoveBy::create(5, Vec2(100, 0)));
  // Drops the pool's hold and lets the move get under way, so that stopping it has something to
  // interrupt.
  frames(1);
  ASSERT_EQ(destroyed, 0);
  ASSERT_EQ(a->runningActionCount(), 2u);
  a->stopAllActions();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(a->runningActionCount(), 0u);
  Vec2 before = a->position();
  frames(10);
  // A stopped move stays where it was; it neither goes on nor jumps to its end.
  EXPECT_EQ(a->position(), before);
}

}  // namespace
}  // namespace stage::testing
