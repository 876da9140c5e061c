/*
 * Builds the panel that closes a game, hands the result over and animates what the points change.
 * init reports the result as it builds: runProgress replaces the total, offerTime then submits the
 * time, and the store is flushed, before any animation has run, so leaving early skips none of it.
 * The counter, target and threshold are members because the scheduled step that counts up the
 * label outlives runProgress. Both buttons end in onTag, where try again removes the layer before
 * running the owner's callback. Building a layer is what changes the total, so a finished game
 * must create exactly one.
 */
#include <cstdio>

#include "games/arithmetic/frame/susuan_frame.h"
#include "games/arithmetic/panels/panels.h"
#include "games/arithmetic/rules/grades.h"
#include "platform/zorvane_ad.h"
#include "stage/actions.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace susuan {

namespace {

constexpr stage::Color3B kTimeColour(255, 126, 0);
constexpr stage::Color3B kRightColour(95, 183, 0);
constexpr stage::Color3B kWrongColour(255, 0, 0);
constexpr stage::Color3B kCounterColour(120, 60, 0);
constexpr float kPanelY = 720;
constexpr const char* kCounterKey = "counter";

// Two ints of at most 11 characters each, the slash and the terminator need 24 bytes, so 48 cannot
// truncate; 120 of 300 gives "120/300".
std::string CounterText(int c, int threshold) {
  char text[48];
  snprintf(text, sizeof text, "%d/%d", c, threshold);
  return text;
}

}  // namespace

CSusuanGOverLayer* CSusuanGOverLayer::create(int z, int mode, int seconds, int right, int wrong, int points) {
  return stage::makeAutoreleased<CSusuanGOverLayer>(z, mode, seconds, right, wrong, points);
}

bool CSusuanGOverLayer::init(int z, int mode, int seconds, int right, int wrong, int points) {
  if (!initModal(kOverLayerName, stage::Color4B(40, 40, 40, 100))) return false;
  setZ(z);
  const stage::Size screen = stage::Director::instance().designSize();
  ZorvaneAd::hideBanner();
  Susuan_OverShow(0, this);

  auto* panel = AddPicture(this, "susuanover/bg.png", {screen.width / 2, kPanelY});
  panel->setName("overPanel");
  const stage::Size box = panel->size();
  AddPicture(panel, "susuanover/Qover.png", {box.width / 2, box.height - 65}, 2);
  auto* record = AddPicture(panel, "susuanover/newrecord.png", {box.width / 2, box.height + 10}, 4);
  record->setName("newRecord");
  record->setVisible(false);
  buildCounts(panel, seconds, right, wrong);
  runProgress(panel, points);

  if (Helper().offerTime(mode, right, seconds)) record->setVisible(true);
  stage::KeyValueStore::instance().flush();

  auto handle = [this](int tag) { onTag(tag); };
  AddButton(this, "susuanover/rtnHome.png", 1, {150, 100}, handle, 3)->setName("overHome");
  AddButton(this, "susuanover/tryagain.png", 2, {screen.width - 150, 100}, handle, 3)->setName("overAgain");
  return true;
}

void CSusuanGOverLayer::buildCounts(stage::Node* panel, int seconds, int right, int wrong) {
  const stage::Size box = panel->size();
  const float timeY = box.height - 160;
  AddPicture(panel, "susuanover/useTime.png", {box.width / 2 - 150, timeY}, 2);
  // Whole minutes and the remaining seconds, without zero padding: 125 seconds show as 2 and 5,
  // and a game under a minute shows 0 minutes.
  AddLabel(panel, std::to_string(seconds / 60), 40, kTimeColour, {box.width / 2 + 10, timeY})->setName("overMinutes");
  AddPicture(panel, "susuanover/min.png", {box.width / 2 + 65, timeY}, 2);
  AddLabel(panel, std::to_string(seconds % 60), 40, kTimeColour, {box.width / 2 + 140, timeY})->setName("overSeconds");
  AddPicture(panel, "susuanover/sec.png", {box.width / 2 + 190, timeY}, 2);

  const float countY = box.height - 265;
  auto* counts = AddPicture(panel, "susuanover/Qbg.png", {box.width / 2, countY}, 1);
  const stage::Size inset = counts->size();
  // From here positions lie in the counts picture's own space, as fractions of its width, so the
  // four items keep their proportions if the picture's size changes.
  AddPicture(counts, "susuanover/corTerxt.png", {inset.width * 0.22f, inset.height / 2}, 2);
  AddLabel(counts, std::to_string(right), 44, kRightColour, {inset.width * 0.4f, inset.height / 2})->setName("overRight");
  AddPicture(counts, "susuanover/wroText.png", {inset.width * 0.65f, inset.height / 2}, 2);
  AddLabel(counts, std::to_string(wrong), 44, kWrongColour, {inset.width * 0.85f, inset.height / 2})->setName("overWrong");
}

void CSusuanGOverLayer::runProgress(stage::Node* panel, int points) {
  const stage::Size box = panel->size();
  SSMyUserHelper& helper = Helper();
  // ProgressOf must read the old total and grade, so it runs before changeUserIntegral; with the
  // order swapped, the points would be worked out on top of a total that already holds them.
  const Progress p = ProgressOf(helper.total(), helper.grade(), points);
  helper.changeUserIntegral(p.newTotal);
  counter_ = p.counterStart;
  target_ = p.newTotal;
  threshold_ = p.threshold;

  auto* grade = AddPicture(panel, ResultGradePicture(p.gradeBefore), {box.width / 2, box.height - 385}, 2);
  grade->setName("overGrade");

  const float barY = box.height - 495;
  auto* frame = AddPicture(panel, "susuanover/back_probar.png", {box.width / 2, barY}, 2);
  auto* bar = stage::Sprite::create("susuanover/pre_probar.png");
  bar->setName("overBar");
  // The anchor at the left edge makes the x scale grow the bar rightwards from a fixed start; a
  // centred anchor would spread it both ways.
  bar->setAnchor(0.f, 0.5f);
  bar->setPosition(0, frame->size().height / 2);
  bar->setScaleX(p.barStart);
  frame->addChild(bar, 1);
  bar->runAction(stage::ScaleTo::create(kBarSeconds, p.barEnd, 1.f));

  counterLabel_ = AddLabel(frame, CounterText(counter_, threshold_), 40, kCounterColour,
                           {frame->size().width / 2, frame->size().height / 2}, 3);
  counterLabel_->setName("overCounter");
  counterLabel_->setScale(0.55f);
  // When the start already equals or passes the target, no step is scheduled and the label keeps
  // its first text. Otherwise a count from 40 to 43 takes three steps, showing 41, 42 and 43, and
  // the third unschedules itself.
  if (counter_ < target_) {
    schedule(
        [this](float) {
          if (counter_ < target_) ++counter_;
          counterLabel_->setText(CounterText(counter_, threshold_));
          if (counter_ >= target_) unschedule(kCounterKey);
        },
        p.stepSeconds(), kCounterKey);
  }

  // The points rise over the bar; when they reach the threshold the new grade shows.
  auto* bubble = AddPicture(panel, "susuanover/exper_bg.png", {box.width - 90, barY + 10}, 4);
  bubble->setName("overPoints");
  AddLabel(bubble, "+" + std::to_string(points), 40, stage::Color3B(255, 255, 255),
           {bubble->size().width / 2, bubble->size().height / 2}, 1);
  // Copied out of p because the action's callback runs after this method has returned. The grade
  // sprite can be captured as a pointer since it hangs under the same panel as the bubble that
  // runs the action.
  const bool raise = p.gradeChanges();
  const int newGrade = p.gradeAfter;
  // The rise lasts kBarSeconds, the same as the bar's scaling, so the grade picture changes as the
  // bar arrives; the bubble stays half a second more and then hides.
  bubble->runAction(stage::Sequence::create(
      {stage::MoveBy::create(kBarSeconds, stage::Vec2(0, 50)), stage::CallFunc::create([grade, raise, newGrade] {
         if (raise) grade->setPicture(ResultGradePicture(newGrade));
       }),
       stage::DelayTime::create(0.5f), stage::Hide::create()}));
}

void CSusuanGOverLayer::onTag(int tag) {
  if (tag == 1) {
    GoToStartMenu();
  } else if (tag == 2) {
    // removeFromParent may drop the last reference to the layer, so retain keeps it alive through
    // the banner call and the callback. Nothing here may touch a member after release.
    auto callback = callback_;
    retain();
    removeFromParent();
    ZorvaneAd::showBanner(0);
    if (callback) callback();
    release();
  }
}

}  // namespace susuan
