/*
 * Runs the round that both games share and leaves the questions to the subclass. timeringCallback
 * asks the first question through nextQ and starts the clock; the subclass reports an answer to
 * countAnswer, which schedules nextQ for a second later, until nextQ finds the round over and
 * calls finishGame. The started, paused and finished flags together decide playing(), which gates
 * the keys. The clock and the next question are both scheduled on this layer, so pausing it holds
 * them together, and tryAgain has to drop both before it begins afresh.
 */
#include "games/arithmetic/play/play_layer.h"

#include <cstdio>

#include "games/arithmetic/frame/susuan_frame.h"
#include "games/arithmetic/panels/panels.h"
#include "games/arithmetic/rules/modes.h"
#include "stage/director.h"
#include "stage/scheduler.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace susuan {

namespace {

constexpr float kBarY = 1225;
constexpr float kCountY = 1120;
constexpr stage::Color3B kInk(34, 48, 74);
constexpr const char* kTimerKey = "clock";
constexpr const char* kNextKey = "next";
constexpr int kPopupZ = 30;

}  // namespace

bool CSusuanPlayLayer::initPlay(int mode) {
  if (!stage::Layer::init()) return false;
  // The round and the size are set before buildFrame, which reads the mode for the title picture
  // and the size to centre the background.
  round_ = Round(mode);
  setSize(stage::Director::instance().designSize());
  buildFrame();
  stage::KeyListener* keys = stage::listenKeys(this);
  keys->setHearsBackspace(true);
  keys->setSwallowIf([this](stage::Key k) { return playing() && keepsKey(k); });
  keys->onReleased = [this](stage::Key k) {
    if (playing()) onKey(k);
  };
  return true;
}

void CSusuanPlayLayer::buildFrame() {
  const stage::Size screen = size();
  AddPicture(this, "common/bg.png", {screen.width / 2, screen.height / 2}, -1);
  AddPicture(this, "susuan_typeselect/top_bg.png", {screen.width / 2, kBarY}, 1);
  AddButton(this, "susuan_asmd/pause.png", kPauseTag, {55, kBarY}, [this](int) { pauseGame(); })
      ->setName("pauseButton");
  FitWidth(AddPicture(this, ModeInfoOf(round_.mode).titlePicture, {330, kBarY}, 2), 340);
  clock_ = AddLabel(this, ClockText(0), 40, kInk, {630, kBarY});
  clock_->setName("clock");

  AddPicture(this, "susuan_asmd/right.png", {60, kCountY}, 2)->setScale(0.8f);
  rightCount_ = AddLabel(this, "0", 40, stage::Color3B(47, 165, 122), {120, kCountY});
  rightCount_->setName("rightCount");
  AddPicture(this, "susuan_asmd/wrong.png", {200, kCountY}, 2)->setScale(0.8f);
  wrongCount_ = AddLabel(this, "0", 40, stage::Color3B(224, 83, 59), {260, kCountY});
  wrongCount_->setName("wrongCount");
  questionNo_ = AddLabel(this, "1", 48, kInk, {560, kCountY});
  questionNo_->setName("questionNo");
  questionProgress_ = AddLabel(this, "(1/9)", 32, stage::Color3B(91, 103, 129), {640, kCountY});
  questionProgress_->setName("questionProgress");

  // Both marks are made once, at the origin and hidden; the subclass moves them to their place
  // through placeMarks.
  rightMark_ = AddPicture(this, "susuan_asmd/right.png", {0, 0}, 8);
  rightMark_->setName("rightMark");
  rightMark_->setScale(1.6f);
  wrongMark_ = AddPicture(this, "susuan_asmd/wrong.png", {0, 0}, 8);
  wrongMark_->setName("wrongMark");
  wrongMark_->setScale(1.6f);
  hideMarks();
}

void CSusuanPlayLayer::timeringCallback() {
  // A second start would call nextQ again in the middle of a question. tryAgain clears the flag to
  // get past this test.
  if (started_) return;
  started_ = true;
  nextQ();
  schedule([this](float) { tick(); }, 1.0f, kTimerKey);
}

void CSusuanPlayLayer::tick() {
  // Nothing stops the clock during the wait after an answer, so those seconds count towards the
  // time.
  ++round_.seconds;
  clock_->setText(ClockText(round_.seconds));
}

void CSusuanPlayLayer::pauseGame() {
  stage::Node* scene = this->scene();
  if (!scene || scene->childByName(kPopupLayerName) || scene->childByName(kOverLayerName)) return;
  // Both are needed: the flag makes playing() false, which stops the keys, while pause() holds the
  // clock and any next question already scheduled.
  paused_ = true;
  pause();
  PopupLayer* popup = PopupLayer::create(kPopupZ);
  popup->setCallbackFunc([this] { resumeTime(); });
  scene->addChild(popup, kPopupZ);
}

void CSusuanPlayLayer::resumeTime() {
  paused_ = false;
  resume();
}

void CSusuanPlayLayer::suspend() {
  // Whoever held the round already (the pause popup, a rating prompt over the scene) lets it go
  // when it closes; the trip to the background holds only a round that was running.
  heldForBackground_ = !stage::Director::instance().scheduler().isTargetPaused(this);
  if (heldForBackground_) pause();
}

void CSusuanPlayLayer::wake() {
  if (!heldForBackground_) return;
  heldForBackground_ = false;
  // The popup may have opened while the layer was held; then closing it does the resuming.
  if (!paused_) resume();
}

void CSusuanPlayLayer::tryAgain() {
  unschedule(kTimerKey);
  unschedule(kNextKey);
  round_.restart();
  clock_->setText(ClockText(0));
  showCounters();
  // Must be false before timeringCallback, which would otherwise return at once and leave the new
  // round with neither a question nor a clock.
  started_ = false;
  paused_ = false;
  finished_ = false;
  resume();
  timeringCallback();
}

void CSusuanPlayLayer::finishGame() {
  finished_ = true;
  unschedule(kTimerKey);
  hideMarks();
  stage::Node* scene = this->scene();
  // Outside a scene there is nowhere to put the result, so the round simply stays finished.
  if (!scene) return;
  Susuan_OverShow(1, scene);
  CSusuanGOverLayer* over = CSusuanGOverLayer::create(z() + 1, round_.mode, round_.seconds, round_.right,
                                                      round_.wrong, round_.points);
  over->setCallbackFunc([this] { tryAgain(); });
  // One step above the play layer: with the layer at z 1, the result sits at 2.
  scene->addChild(over, z() + 1);
}

void CSusuanPlayLayer::countAnswer(bool right) {
  round_.answer(right);
  showCounters();
  (right ? rightMark_ : wrongMark_)->setVisible(true);
  // The key lets tryAgain cancel the call. playing() stays true during this second, so the
  // subclass must itself refuse further answers, or one question would be counted twice.
  scheduleOnce([this](float) { nextQ(); }, kNextDelay, kNextKey);
}

void CSusuanPlayLayer::hideMarks() {
  rightMark_->setVisible(false);
  wrongMark_->setVisible(false);
}

void CSusuanPlayLayer::placeMarks(float x, float y) {
  rightMark_->setPosition(x, y);
  wrongMark_->setPosition(x, y);
}

void CSusuanPlayLayer::showQuestionNumber() {
  questionNo_->setText(std::to_string(round_.question));
  char progress[32];
  snprintf(progress, sizeof progress, "(%d/%d)", round_.question, kQuestionsPerGame);
  questionProgress_->setText(progress);
}

void CSusuanPlayLayer::showCounters() {
  rightCount_->setText(std::to_string(round_.right));
  wrongCount_->setText(std::to_string(round_.wrong));
}

std::string CSusuanPlayLayer::describeState() const {
  // Six ints of up to 11 characters, three words of up to 5 and 91 characters of fixed text make
  // 172 at most, within the 256.
  char text[256];
  snprintf(text, sizeof text,
           "\"mode\":%d,\"question\":%d,\"right\":%d,\"wrong\":%d,\"seconds\":%d,\"points\":%d,"
           "\"started\":%s,\"paused\":%s,\"finished\":%s",
           round_.mode, round_.question, round_.right, round_.wrong, round_.seconds, round_.points,
           started_ ? "true" : "false", paused_ ? "true" : "false", finished_ ? "true" : "false");
  return text;
}

}  // namespace susuan
