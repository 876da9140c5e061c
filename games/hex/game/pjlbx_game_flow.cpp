// The flow of a pass: hints and their blinking, the tutorial's finger, the clock, the win, and
// what the popups' keys do.
#include "framework/stat_counters.h"
#include "games/hex/common/pjlbx_common.h"
#include "games/hex/common/popup_pjlbx.h"
#include "games/hex/game/pjlbx_game_layer.h"
#include "games/hex/rules/guide.h"
#include "games/hex/rules/hex_keys.h"
#include "games/hex/rules/progress.h"
#include "platform/zorvane_ad.h"
#include "shell/keys_hint.h"
#include "shell/share_app.h"
#include "stage/actions.h"
#include "stage/char_map_label.h"
#include "stage/data/kv_store.h"
#include "stage/scheduler.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "util/app_clock.h"

namespace {
// Stock of hints written at the start of the tutorial, replacing the number owned before.
constexpr int kGuideHints = 5;
using Popups = PjlbxGamePopups;
stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }
}  // namespace

std::array<bool, pjlbx::kIdCount> PjlbxGameLayer::hintedParts() const {
  std::array<bool, pjlbx::kIdCount> hinted{};
  for (int id = 0; id < pjlbx::kIdCount; ++id) hinted[id] = parts_[id].hinted;
  return hinted;
}

// Spends a hint only after a part to show has been found. With 3 owned, a successful press stores
// 2 and refreshes the badge; with none owned it just dims the key.
void PjlbxGameLayer::pressHint() {
  if (gameOver_) return;
  const int hints = pjlbx::ownedHintCount();
  if (hints < 1) {
    if (hintButton_) hintButton_->setBright(false);
    return;
  }
  // May leave hintPart_ at kNothingToHint. Blinking already under way copes with that: showHints
  // then adds no new images and goes on showing the earlier ones.
  hintPart_ = pjlbx::chooseHint(pass_.board, pass_.solution, hintedParts());
  // Every part hinted or in its place: nothing to show, nothing spent.
  if (hintPart_ == pjlbx::kNothingToHint) return;
  startHintBlinking();
  kv().setInt(pjlbx::keys::kHintTimes, hints - 1);
  refreshHintCount();
  // Level and pass count from 0 inside the game but from 1 in the statistics: level 0, pass 4 is
  // sent as "find_1_5".
  Stat_GameItemUseTimes(("find_" + std::to_string(pjlbx::currentLevel() + 1) + "_" +
                         std::to_string(pjlbx::currentPass() + 1)).c_str());
  pjlbx::playSound("sl_sound/find.mp3");
}

// Shows the hint at once, then repeats showing and hiding once a second. The 0.5 s delay sets the
// hiding half a second out of step with the showing, which makes the blink.
void PjlbxGameLayer::startHintBlinking() {
  showHints();
  schedule([this](float) { showHints(); }, 1.0f, "hint_show");
  schedule([this](float) { hideHints(); }, 1.0f, stage::Scheduler::kRepeatForever, 0.5f, "hint_hide");
}

// Stops the timers but leaves the images as they are at that moment, so gameOver also calls
// hideHints.
void PjlbxGameLayer::stopHintBlinking() {
  unschedule("hint_show");
  unschedule("hint_hide");
}

// Runs on every blink, but builds a part's images just once, guarded by its hinted flag. The
// images go on the cells the solution gives to that part, leaving out cells that are kNoCell on
// the board. Parts hinted earlier blink along with the new one.
void PjlbxGameLayer::showHints() {
  if (hintPart_ >= pjlbx::kFirstPart && hintPart_ < pjlbx::kNothingToHint && !parts_[hintPart_].hinted) {
    std::vector<pjlbx::Point> at;
    for (int c = 0; c < pjlbx::kBoardCols; ++c)
      for (int r = 0; r < pjlbx::kBoardRows; ++r)
        if (pass_.solution.v[c][r] == hintPart_ && pass_.board.v[c][r] != pjlbx::kNoCell)
          at.push_back(pjlbx::boardCellPosition(boardOrigin_, c, r));
    view_.addHints(hintPart_, at);
    parts_[hintPart_].hinted = true;
  }
  view_.setHintsVisible(true);
}

void PjlbxGameLayer::hideHints() { view_.setHintsVisible(false); }

// Sets the tutorial going in stages: the hint starts after 0.5 s and the finger after 1 s. The
// hint is chosen here directly, not through pressHint, so it costs nothing from the stock just
// written. The view must have been drawn before, as drawing makes it forget its finger.
void PjlbxGameLayer::startGuide() {
  stage::KeyValueStore::instance().setInt(pjlbx::keys::kHintTimes, kGuideHints);
  refreshHintCount();
  view_.addFinger();
  scheduleOnce([this](float) {
    hintPart_ = pjlbx::chooseHint(pass_.board, pass_.solution, hintedParts());
    startHintBlinking();
  }, 0.5f, "guide_hint");
  scheduleOnce([this](float) { showGuide(); }, 1.0f, "guide_show");
}

// Starts the finger for the current guideStep_ and the check that ends the step. It runs again
// after each solved step, until fingerPath has no path left.
void PjlbxGameLayer::showGuide() {
  stage::Sprite* finger = view_.finger();
  if (!finger) return;
  const std::optional<pjlbx::FingerPath> path = pjlbx::fingerPath(guideStep_, pass_, trayOrigin_, boardOrigin_);
  if (!path) {
    // Every step is done: the finger goes away instead of pointing past its paths.
    view_.removeFinger();
    return;
  }
  const stage::Vec2 from(path->from.x, path->from.y), to(path->to.x, path->to.y);
  // The previous loop repeats forever and would pull the finger along the old path as well.
  finger->stopAllActions();
  finger->setPosition(from);
  finger->setOpacity(0);
  finger->setVisible(true);
  // One round lasts 3 s: 0.5 fading in, 2 moving, 0.5 fading out. The jump back to the start
  // happens while the finger is invisible.
  finger->runAction(stage::RepeatForever::create(stage::Sequence::create(
      {stage::FadeIn::create(0.5f), stage::MoveTo::create(2.0f, to), stage::FadeOut::create(0.5f),
       stage::Place::create(from)})));
  // Polled ten times a second, so the drop code needs to know nothing of the tutorial's steps.
  schedule([this](float) { checkIsPutInPart(); }, 0.1f, "guide_check");
}

// Waits until the hinted part lies where the solution has it, then moves the tutorial on one step.
// It does nothing before the first hint is chosen, because hintPart_ starts below kFirstPart.
void PjlbxGameLayer::checkIsPutInPart() {
  stage::Sprite* finger = view_.finger();
  if (!finger || hintPart_ < pjlbx::kFirstPart || hintPart_ >= pjlbx::kNothingToHint) return;
  if (!pjlbx::correctlyPlaced(pass_.board, pass_.solution, hintPart_)) return;
  // Stopped first so that a solved step counts once; showGuide starts the check again for the next
  // step.
  unschedule("guide_check");
  if (guideStep_ < pjlbx::kGuideSteps) {
    ++guideStep_;
    // The blink timers are still running, so the next showHints creates the images for this new
    // part.
    hintPart_ = pjlbx::chooseHint(pass_.board, pass_.solution, hintedParts());
    finger->stopAllActions();
    finger->runAction(stage::FadeOut::create(0.5f));
    // The delay equals the fade-out, so the finger has vanished before it is set on its next path.
    scheduleOnce([this](float) { showGuide(); }, 0.5f, "guide_show");
  } else {
    view_.removeFinger();
  }
}

void PjlbxGameLayer::startClock() {
  timer_.start(appclock::nowSeconds());
  // Writes the labels at once instead of leaving them a second behind.
  tickClock();
  schedule([this](float) { tickClock(); }, 1.0f, "pass_clock");
}

// Stops both the time count and the label updates; resumeTimer restarts both.
void PjlbxGameLayer::pauseTimer() {
  timer_.pause(appclock::nowSeconds());
  unschedule("pass_clock");
}

void PjlbxGameLayer::resumeTimer() {
  // After a win the time stays fixed, even when a popup opened later is closed.
  if (gameOver_) return;
  timer_.resume(appclock::nowSeconds());
  schedule([this](float) { tickClock(); }, 1.0f, "pass_clock");
}

int PjlbxGameLayer::elapsedNow() const { return timer_.at(appclock::nowSeconds()); }

// Finds the labels by name and skips one that is absent. 75 seconds are split into 1 minute and 15
// seconds.
void PjlbxGameLayer::tickClock() {
  const int elapsed = timer_.tick(appclock::nowSeconds());
  if (auto* min = dynamic_cast<stage::CharMapLabel*>(childByName("use_time_min")))
    min->setText(pjlbx::twoDigits(elapsed / 60));
  if (auto* sec = dynamic_cast<stage::CharMapLabel*>(childByName("use_time_sec")))
    sec->setText(pjlbx::twoDigits(elapsed % 60));
}

bool PjlbxGameLayer::isLastPass() const {
  return pjlbx::isLastPass({pjlbx::currentLevel(), pjlbx::currentPass()},
                           pjlbx::passCountOf(pjlbx::currentLevel()));
}

// Closes the pass in a fixed order: the clock stops before its time is read for the record, and
// the result is stored before the popup is scheduled. Clearing kGuide makes the next resetState
// pass false to isGuidePass.
void PjlbxGameLayer::gameOver() {
  auto& store = kv();
  store.setBool(pjlbx::keys::kGuide, false);
  pauseTimer();
  stopHintBlinking();
  hideHints();
  unschedule("guide_check");
  if (stage::Sprite* finger = view_.finger()) finger->setVisible(false);
  gameOver_ = true;
  // The result is kept the moment the pass is won; only the popup waits.
  const int level = pjlbx::currentLevel(), pass = pjlbx::currentPass();
  const std::string unlockKey = pjlbx::keys::unlocked(level);
  const int unlocked = pjlbx::unlockedPass(store.getInt(unlockKey, 0), pjlbx::passCountOf(level));
  store.setInt(unlockKey, pjlbx::unlockedAfterWin(unlocked, pass));
  const std::string bestKey = pjlbx::keys::bestTime(level, pass);
  store.setInt(bestKey, pjlbx::bestTimeAfterWin(store.getInt(bestKey, 0), timer_.elapsed()));
  Stat_GameOverTimes(("pjlbx_wintime_" + std::to_string(level + 1) + "_" + std::to_string(pass + 1)).c_str());
  pjlbx::playSound("sl_sound/win.mp3");
  // Set half a second before the popup appears, so that return, pause and reset do nothing during
  // the wait.
  store.setBool(pjlbx::keys::kHasPopup, true);
  scheduleOnce([this](float) { delayGameOver(); }, 0.5f, "game_over");
}

void PjlbxGameLayer::delayGameOver() {
  auto& store = kv();
  store.setBool(pjlbx::keys::kEndLayer, true);
  Pjlbx_OverShow(1, parent());

  popups_.openWin(timer_.elapsed(), isLastPass(), [this](int tag) { touchBtnGameOver(tag); });
  ZorvaneAd::hideBanner();
}

// Serves both the win popup and the panel from showNextBtn, which report the same tags. Sharing
// leaves the popup flag as it is; the ways out of the popup clear it.
void PjlbxGameLayer::touchBtnGameOver(int tag) {
  switch (tag) {
    case Popups::kTagLeft:
      kv().setBool(pjlbx::keys::kHasPopup, false);
      if (isLastPass()) pjlbx::openLevelSelection();
      else pjlbx::openPassSelection();
      break;
    case Popups::kTagContinue:
      shareApp(-1);
      break;
    case Popups::kTagNextPass:
      nextPass();
      break;
    case Popups::kTagPlayAgain:
      playAgain();
      break;
    default:
      break;
  }
}

// Does nothing when no pass follows. Otherwise it stores the choice, loads the pass file and
// restarts through playAgain.
void PjlbxGameLayer::nextPass() {
  const int level = pjlbx::currentLevel();
  const std::optional<pjlbx::PassRef> next = pjlbx::nextPass({level, pjlbx::currentPass()}, pjlbx::passCountOf(level));
  if (!next) return;
  auto& store = kv();
  store.setInt(pjlbx::keys::kChoosePass, next->pass);
  store.setInt(pjlbx::keys::kChooseLevel, next->level);
  // Integer division turns the zero-based pass into its page: passes 0 to kPassesPerPage - 1 lie
  // on page 0.
  store.setInt(pjlbx::keys::currentPage(next->level), next->pass / pjlbx::kPassesPerPage);
  // This only loads the starting position; the pass on screen changes when playAgain calls build.
  if (!setTmx(pjlbx::passFilePath(next->level, next->pass))) {
    // The next pass cannot be read (logged): its list instead of a pass that cannot be won.
    store.setBool(pjlbx::keys::kHasPopup, false);
    pjlbx::openPassSelection();
    return;
  }
  playAgain();
}

// Starts whatever position setTmx loaded last, so it serves both a replay and the next pass. The
// popups hang on the scene, not on this layer, so build does not remove them and they are taken
// off by name here.
void PjlbxGameLayer::playAgain() {
  stage::Node* scene = parent();
  build();
  if (scene) {
    scene->removeChildByName(Popups::kGameOverLayer);
    scene->removeChildByName(pjlbx::kBoxLayerName);
  }
  kv().setBool(pjlbx::keys::kHasPopup, false);
  ZorvaneAd::showBanner(1);
}

// The way onward after the win popup was closed with the back key; the last pass gets no panel.
void PjlbxGameLayer::showNextBtn() {
  if (isLastPass()) return;
  popups_.addNextPanel(this, boardOrigin_.y, [this](int tag) { touchBtnGameOver(tag); });
}

// The counter lives in the store, so it carries on from pass to pass. The rule returns both the
// count to save and whether an ad is due.
void PjlbxGameLayer::countStitial() {
  const pjlbx::StitialStep step = pjlbx::countStitial(kv().getInt(pjlbx::keys::kStitial, 0));
  kv().setInt(pjlbx::keys::kStitial, step.count);
  if (step.showAd) ZorvaneAd::showInterstitial(1);
}

void PjlbxGameLayer::openReturnPopup(bool pause) {
  // Only an open popup blocks: after a won pass whose popup was closed, these are the way out.
  if (kv().getBool(pjlbx::keys::kHasPopup, false)) return;
  kv().setBool(pjlbx::keys::kHasPopup, true);
  // Paused before the popup is opened, so the time handed to it stands still.
  pauseTimer();
  popups_.openReturn(pause, timer_.elapsed(), [this](int tag) { onReturnKey(tag); });
  if (stage::Node* popup = popups_.named(Popups::kReturnLayer)) shell::AddKeysHint(popup, "pjlbxContent.xml", 360, 940, 660);  // on the dim above the box
}

void PjlbxGameLayer::onReturnKey(int tag) {
  if (tag == Popups::kTagLeft) {
    kv().setBool(pjlbx::keys::kHasPopup, false);
    pjlbx::openPassSelection();
  } else if (tag == Popups::kTagContinue) {
    continueGame();
  }
}

void PjlbxGameLayer::btnReturn() {
  // Tested here as well as in openReturnPopup, because countStitial comes first and a press under
  // an open popup must not be counted.
  if (kv().getBool(pjlbx::keys::kHasPopup, false)) return;
  countStitial();
  openReturnPopup(false);
}

void PjlbxGameLayer::btnPause() { openReturnPopup(true); }

void PjlbxGameLayer::btnReset() {
  if (kv().getBool(pjlbx::keys::kHasPopup, false)) return;
  countStitial();
  kv().setBool(pjlbx::keys::kHasPopup, true);
  pauseTimer();
  popups_.openReset([this](int tag) { onResetKey(tag); });
}

void PjlbxGameLayer::onResetKey(int tag) {
  if (tag == Popups::kTagLeft) {
    stopHintBlinking();
    stage::Node* scene = parent();
    build();  // parts back in the tray, hints forgotten, the clock from zero; owned hints stay
    // The reset popup belongs to the scene and outlives build, so it is removed separately.
    if (scene) scene->removeChildByName(Popups::kResetLayer);
    kv().setBool(pjlbx::keys::kHasPopup, false);
  } else if (tag == Popups::kTagContinue) {
    unReset();
  }
}

void PjlbxGameLayer::continueGame() {
  resumeTimer();
  popups_.close(Popups::kReturnLayer);
  kv().setBool(pjlbx::keys::kHasPopup, false);
}

void PjlbxGameLayer::unReset() {
  resumeTimer();
  popups_.close(Popups::kResetLayer);
  kv().setBool(pjlbx::keys::kHasPopup, false);
}

// Halts the clock while the reward box is open. The callback refreshes the badge, then resumes the
// clock only if no other popup remains beneath.
void PjlbxGameLayer::showRewardPopup() {
  stage::Node* scene = parent();
  if (!scene) return;
  pauseTimer();
  CreatePjlbxVideoUI(scene, [this] {
    refreshHintCount();
    // Collecting clears the popup flag; a popup still open below keeps it, and the clock.
    if (popups_.anyOpen())
      kv().setBool(pjlbx::keys::kHasPopup, true);
    else
      resumeTimer();
  });
}

// Closes one thing per press, topmost first: the box, then the win, return or reset popup. With
// the popup flag unset it opens the return question instead.
void PjlbxGameLayer::onBackKey() {
  stage::Node* scene = parent();
  if (!scene) return;
  if (!kv().getBool(pjlbx::keys::kHasPopup, false)) {
    // The pause (the return question with the time so far); in the tutorial, which hides its
    // buttons, the same question is the one way to leave it before it is solved.
    pjlbx::playButtonSound();
    openReturnPopup(!guideMode_);
    return;
  }
  if (scene->childByName(pjlbx::kBoxLayerName)) {
    scene->removeChildByName(pjlbx::kBoxLayerName);
    // The box can lie over another popup; then just the box goes, and the clock and flag stay as
    // that popup needs them.
    if (!popups_.anyOpen()) {
      resumeTimer();
      kv().setBool(pjlbx::keys::kHasPopup, false);
    }
  } else if (popups_.named(Popups::kGameOverLayer)) {
    popups_.close(Popups::kGameOverLayer);
    kv().setBool(pjlbx::keys::kHasPopup, false);
    showNextBtn();
  } else if (popups_.named(Popups::kReturnLayer)) {
    continueGame();
  } else if (popups_.named(Popups::kResetLayer)) {
    unReset();
  } else {
    // The flag was left set with no popup of ours open: clear it rather than lock the back key.
    kv().setBool(pjlbx::keys::kHasPopup, false);
  }
}
