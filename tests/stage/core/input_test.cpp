// Touch and key dispatch: front to back in drawing order, claims, swallowing, hidden nodes.
#include <gtest/gtest.h>

#include "stage/input.h"
#include "stage/sdl_keys.h"
#include "stage/layer.h"
#include "stage/node.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

// Every callback appends to one string, so a single comparison checks which listeners were called,
// in what order and in which phase.
class Input : public StageTest {
 protected:
  // A full-screen node with a listener that notes each phase under its name.
  TouchListener* listener(Node* parent, const std::string& name, bool swallow, bool claims,
                          int z = 0) {
    // The node covers the whole screen, so a touch at any point the tests use lies inside it and
    // only order, claims and visibility decide. The callbacks copy the name because they run after
    // this function has returned.
    Node* n = Node::create();
    n->setName(name);
    n->setSize(720, 1280);
    parent->addChild(n, z);
    TouchListener* l = listenTouches(n, swallow);
    l->onBegan = [this, name, claims](const Touch&) {
      log_ += name + ":began ";
      return claims;
    };
    l->onMoved = [this, name](const Touch& t) { log_ += name + ":moved(" + std::to_string(int(t.delta().x)) + ") "; };
    l->onEnded = [this, name](const Touch&) { log_ += name + ":ended "; };
    l->onCancelled = [this, name](const Touch&) { log_ += name + ":cancelled "; };
    return l;
  }
  // The move goes from x 100 to 110, which is why a listener following the touch logs "moved(10)".
  void tap() {
    InputDispatcher& in = Director::instance().input();
    in.touchDown(Vec2(100, 100));
    in.touchMove(Vec2(110, 100));
    in.touchUp(Vec2(110, 100));
  }
  std::string log_;
};

// The z of 5 belongs to the dialog's parent node, not to the listening node itself. Since the
// dialog claims and swallows, "back" is not even asked, and the later phases go to the dialog
// alone.
TEST_F(Input, FrontmostIsAskedFirstAndASwallowingClaimStopsTheRest) {
  listener(scene(), "back", true, true, 0);
  Node* dialog = Node::create();
  scene()->addChild(dialog, 5);
  listener(dialog, "dialog", true, true);
  tap();
  EXPECT_EQ(log_, "dialog:began dialog:moved(10) dialog:ended ");
}

// "over" claims without swallowing, so "under" is asked too. Both have then claimed the touch, and
// each later phase reaches both, front one first.
TEST_F(Input, NonSwallowingClaimsShareTheTouch) {
  listener(scene(), "under", true, true, 0);
  listener(scene(), "over", false, true, 1);
  tap();
  EXPECT_EQ(log_, "over:began under:began over:moved(10) under:moved(10) over:ended under:ended ");
}

// "over" is set to swallow but returns false from onBegan. Swallowing takes effect only together
// with a claim, so "under" still gets the touch, and "over" hears nothing after its began.
TEST_F(Input, ADeclinedTouchGoesOnBehindAndIsNotFollowed) {
  listener(scene(), "under", true, true, 0);
  listener(scene(), "over", true, false, 1);
  tap();
  EXPECT_EQ(log_, "over:began under:began under:moved(10) under:ended ");
}

TEST_F(Input, HiddenOrDetachedOwnersAreSkipped) {
  listener(scene(), "shown", true, true, 0);
  Node* hiddenParent = Node::create();
  // Only the parent is hidden; the listening node below it keeps its own visible flag. A listener
  // is therefore skipped when an ancestor is hidden.
  hiddenParent->setVisible(false);
  scene()->addChild(hiddenParent, 3);
  listener(hiddenParent, "hidden", true, true);
  Node* detached = Node::create();
  detached->setSize(720, 1280);
  TouchListener* l = listenTouches(detached, true);
  l->onBegan = [this](const Touch&) {
    log_ += "detached ";
    return true;
  };
  // The node has no parent to hold it, so this reference keeps it and its listener alive during
  // the tap. Otherwise the test could pass merely because the listener was gone.
  RefPtr<Node> keep(detached);
  tap();
  EXPECT_EQ(log_, "shown:began shown:moved(10) shown:ended ");
}

TEST_F(Input, DrawingOrderDecidesAcrossBranches) {
  // A child of a high-z layer beats a node with a higher z inside a low layer.
  Node* low = Node::create();
  Node* high = Node::create();
  scene()->addChild(low, 0);
  scene()->addChild(high, 1);
  // The children's z values, 100 against -5, point the other way from their parents', 0 against 1.
  // The parents are compared first, so the child at -5 is in front.
  listener(low, "low_child", true, true, 100);
  listener(high, "high_child", true, true, -5);
  tap();
  // The first 17 characters are exactly "high_child:began ", so this checks who is asked first and
  // leaves the rest of the log open.
  EXPECT_EQ(log_.substr(0, 17), "high_child:began ");
}

// A negative priority comes before the scene's listeners and a positive one after them. "late" is
// added first, so the result comes from the priority and not from the order of adding. For "late"
// to be reached at all, "early" must decline and the scene's listener must not swallow.
TEST_F(Input, FixedListenersComeBeforeOrAfterTheSceneGraph) {
  listener(scene(), "scene", false, true, 0);
  auto fixed = [this](const std::string& name, int priority) {
    TouchListener* l = TouchListener::create();
    l->onBegan = [this, name](const Touch&) {
      log_ += name + " ";
      return false;
    };
    Director::instance().input().addFixedTouchListener(l, priority);
  };
  fixed("late", 10);
  fixed("early", -10);
  Director::instance().input().touchDown(Vec2(1, 1));
  EXPECT_EQ(log_, "early scene:began late ");
}

TEST_F(Input, ANewDownCancelsATouchStillActive) {
  listener(scene(), "a", true, true);
  InputDispatcher& in = Director::instance().input();
  in.touchDown(Vec2(1, 1));
  // There is no up in between. The listener that holds the first touch gets its cancelled before
  // the new began, so it can drop its state before starting again.
  in.touchDown(Vec2(2, 2));
  EXPECT_EQ(log_, "a:began a:cancelled a:began ");
  in.touchUp(Vec2(2, 2));
  in.touchUp(Vec2(2, 2));  // a stray up changes nothing
  EXPECT_EQ(log_, "a:began a:cancelled a:began a:ended ");
}

// Both listeners sit on the same node and get the same release. Each is told the key in its own
// form: Back by default, Backspace for the one that asked for it. No keyDown is needed before the
// keyUp.
TEST_F(Input, BackspaceIsABackKeyExceptForListenersThatAskToHearIt) {
  std::string log;
  Node* screen = Node::create();
  scene()->addChild(screen, 0);
  KeyListener* plain = listenKeys(screen);
  plain->onReleased = [&](Key k) { log += "plain:" + keyName(k) + " "; };
  KeyListener* typing = listenKeys(screen);
  typing->setHearsBackspace(true);
  typing->onReleased = [&](Key k) { log += "typing:" + keyName(k) + " "; };
  Director::instance().input().keyUp(keyFromName("backspace"));
  EXPECT_EQ(log, "plain:back typing:backspace ");
  EXPECT_EQ(keyFromName("*"), Key::Multiply);
  EXPECT_EQ(keyFromName("("), Key::LeftParen);
  EXPECT_EQ(keyName(keyFromName(")")), "rightparen");
  EXPECT_EQ(keyName(keyFromName("+")), "plus");
  EXPECT_EQ(keyFromName("="), Key::Equals);
  EXPECT_EQ(keyName(Key::Equals), "equals");
}

TEST_F(Input, KeysReachRunningListenersFrontToBackUntilSwallowed) {
  std::string log;
  Node* screen = Node::create();
  Node* dialog = Node::create();
  scene()->addChild(screen, 0);
  scene()->addChild(dialog, 1);
  KeyListener* a = listenKeys(screen);
  a->onReleased = [&](Key k) { log += "screen:" + keyName(k) + " "; };
  KeyListener* b = listenKeys(dialog);
  b->onReleased = [&](Key k) { log += "dialog:" + keyName(k) + " "; };
  InputDispatcher& in = Director::instance().input();
  in.keyUp(Key::Back);
  EXPECT_EQ(log, "dialog:back screen:back ");
  log.clear();
  b->setSwallow(true);
  // Key names are read without regard to case: "LEFT" gives the key that is written back as
  // "left".
  in.keyUp(keyFromName("LEFT"));
  EXPECT_EQ(log, "dialog:left ");
  log.clear();
  // The dialog's listener still has swallowing on, but its node is no longer in the running scene,
  // so it neither hears the key nor holds it back from the screen.
  dialog->removeFromParent();
  in.keyUp(keyFromName("7"));
  EXPECT_EQ(log, "screen:7 ");
  EXPECT_EQ(keyFromName("nonsense"), Key::Unknown);
}

// A game keeps its arrows for play while every other key goes on behind it, on press and on
// release alike, even when it has no callback for one of them.
TEST_F(Input, AListenerKeepsOnlyTheKeysItSwallowsIf) {
  std::string log;
  Node* screen = Node::create();
  Node* game = Node::create();
  scene()->addChild(screen, 0);
  scene()->addChild(game, 1);
  KeyListener* behind = listenKeys(screen);
  behind->onPressed = [&](Key k) { log += "behind:" + keyName(k) + " "; };
  behind->onReleased = [&](Key k) { log += "behind-up:" + keyName(k) + " "; };
  KeyListener* front = listenKeys(game);
  front->onPressed = [&](Key k) { log += "game:" + keyName(k) + " "; };
  // The front listener has no onReleased, yet the Left release must not come through as
  // "behind-up:left". Tab is not in the condition, so both its press and its release go on behind.
  front->setSwallowIf([](Key k) { return k == Key::Left || k == Key::Back; });
  InputDispatcher& in = Director::instance().input();
  in.keyDown(Key::Left);
  in.keyUp(Key::Left);
  in.keyDown(Key::Tab);
  in.keyUp(Key::Tab);
  // Backspace is kept as the back key it arrives as.
  in.keyDown(Key::Backspace);
  EXPECT_EQ(log, "game:left game:tab behind:tab behind-up:tab game:back ");
  // A press that makes the listener let go of its key still keeps that key's release.
  log.clear();
  bool holding = true;
  // The condition is true when the first Enter arrives, and the callback then turns it false. That
  // press and its release both stay with the game, so "behind-up:enter" is absent from the log.
  // The second press finds the condition false and goes on to the listener behind.
  front->setSwallowIf([&](Key k) { return holding && k == Key::Enter; });
  front->onPressed = [&](Key k) {
    log += "game:" + keyName(k) + " ";
    holding = false;
  };
  in.keyDown(Key::Enter);
  in.keyUp(Key::Enter);
  in.keyDown(Key::Enter);
  EXPECT_EQ(log, "game:enter game:enter behind:enter ");
}

// The front-most modal listener is the one a touch meets first; hidden or disabled ones do not
// count, nor do plain swallowing ones.
TEST_F(Input, FrontModalIsTheFirstModalListenerATouchMeets) {
  InputDispatcher& in = Director::instance().input();
  TouchListener* board = listener(scene(), "board", true, true, 0);
  EXPECT_EQ(in.frontModal(), nullptr) << "a swallowing board is not modal";
  TouchListener* low = listener(scene(), "low", true, true, 1);
  low->setModal(true);
  TouchListener* high = listener(scene(), "high", true, true, 2);
  high->setModal(true);
  // The answer is the node the listener belongs to, not the listener. "high" wins by its z of 2;
  // hiding it brings up "low", and disabling that leaves only the board, which is not modal.
  EXPECT_EQ(in.frontModal(), high->owner());
  high->owner()->setVisible(false);
  EXPECT_EQ(in.frontModal(), low->owner());
  low->setEnabled(false);
  EXPECT_EQ(in.frontModal(), nullptr);
  (void)board;
}

TEST_F(Input, TouchesAreIgnoredDuringAFade) {
  listener(scene(), "old", true, true);
  // No frame runs between this call and the tap, so the one-second fade is still under way when
  // the touch arrives.
  Director::instance().replaceSceneWithFade(Scene::create(), 1.0f);
  tap();
  EXPECT_EQ(log_, "");
}

}  // namespace
}  // namespace stage::testing

namespace stage {
namespace {

// The key code and the modifiers are judged together: the 8 key alone is Num8, but with Shift it
// is Multiply. Left and right Shift both appear in the cases, as do the keypad variants, which
// have codes of their own. A key without a counterpart, such as F5, gives Unknown.
TEST(WindowKeys, ShiftedSignsAreTheirOwnKeysAndEqualsIsNotPlus) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    Key expected;
  };
  const Case cases[] = {
      {SDLK_EQUALS, KMOD_NONE, Key::Equals},     {SDLK_EQUALS, KMOD_LSHIFT, Key::Plus},
      {SDLK_KP_EQUALS, KMOD_NONE, Key::Equals},  {SDLK_KP_PLUS, KMOD_NONE, Key::Plus},
      {SDLK_PLUS, KMOD_NONE, Key::Plus},         {SDLK_8, KMOD_NONE, Key::Num8},
      {SDLK_8, KMOD_RSHIFT, Key::Multiply},      {SDLK_9, KMOD_LSHIFT, Key::LeftParen},
      {SDLK_0, KMOD_LSHIFT, Key::RightParen},    {SDLK_KP_0, KMOD_NONE, Key::Num0},
      {SDLK_RETURN, KMOD_NONE, Key::Enter},      {SDLK_KP_ENTER, KMOD_NONE, Key::Enter},
      {SDLK_BACKSPACE, KMOD_NONE, Key::Backspace}, {SDLK_MINUS, KMOD_NONE, Key::Minus},
      {SDLK_F5, KMOD_NONE, Key::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(keyFromSdl(c.key, c.mod), c.expected) << SDL_GetKeyName(c.key) << " " << c.mod;
}

}  // namespace
}  // namespace stage
