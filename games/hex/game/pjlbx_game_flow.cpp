// Hints and their blinking, the tutorial's finger, and the pass clock.
#include "framework/stat_counters.h"
#include "games/hex/common/pjlbx_common.h"
#include "games/hex/game/pjlbx_game_layer.h"
#include "games/hex/rules/guide.h"
#include "games/hex/rules/hex_keys.h"
#include "games/hex/rules/progress.h"
#include "stage/actions.h"
#include "stage/char_map_label.h"
#include "stage/data/kv_store.h"
#include "stage/scheduler.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "util/app_clock.h"

namespace {
constexpr int kZHint = 6;
constexpr uint8_t kHintOpacity = 125;
constexpr int kGuideHints = 5;
}  // namespace

void PjlbxGameLayer::pressHint() {
  if (gameOver_) return;
  auto& kv = stage::KeyValueStore::instance();
  const int hints = pjlbx::ownedHintCount();
  if (hints < 1) {
    if (hintButton_) hintButton_->setBright(false);
    return;
  }
  std::array<bool, pjlbx::kIdCount> hinted{};
  for (int id = 0; id < pjlbx::kIdCount; ++id) hinted[id] = pieces_[id].hinted;
  hintPart_ = pjlbx::chooseHint(pass_.board, pass_.solution, hinted);
  // Every part hinted or in its place: nothing to show, nothing spent.
  if (hintPart_ == pjlbx::kNothingToHint) return;
  startHintBlinking();
  kv.setInt(pjlbx::keys::kHintTimes, hints - 1);
  refreshHintCount();
  Stat_GameItemUseTimes(("find_" + std::to_string(pjlbx::currentLevel() + 1) + "_" +
                         std::to_string(pjlbx::currentPass() + 1)).c_str());
  pjlbx::playSound("sl_sound/find.mp3");
}

void PjlbxGameLayer::startHintBlinking() {
  showHints();
  schedule([this](float) { showHints(); }, 1.0f, "hint_show");
  schedule([this](float) { hideHints(); }, 1.0f, stage::Scheduler::kRepeatForever, 0.5f, "hint_hide");
}

void PjlbxGameLayer::stopHintBlinking() {
  unschedule("hint_show");
  unschedule("hint_hide");
}

void PjlbxGameLayer::showHints() {
  if (hintPart_ >= pjlbx::kFirstPart && hintPart_ < pjlbx::kNothingToHint && !pieces_[hintPart_].hinted) {
    for (int c = 0; c < pjlbx::kBoardCols; ++c)
      for (int r = 0; r < pjlbx::kBoardRows; ++r) {
        if (pass_.solution.v[c][r] != hintPart_ || pass_.board.v[c][r] == pjlbx::kNoCell) continue;
        auto* image = stage::Sprite::create(pjlbxCellPicture(hintPart_));
        image->setOpacity(kHintOpacity);
        image->setName("pjlbx_hint");
        const pjlbx::Point at = pjlbx::boardCellPosition(boardOrigin_, c, r);
        image->setPosition(at.x, at.y);
        addChild(image, kZHint);
        pieces_[hintPart_].hints.push_back(image);
      }
    pieces_[hintPart_].hinted = true;
  }
  for (Piece& p : pieces_)
    for (stage::Sprite* s : p.hints) s->setVisible(true);
}

void PjlbxGameLayer::hideHints() {
  for (Piece& p : pieces_)
    for (stage::Sprite* s : p.hints) s->setVisible(false);
}

void PjlbxGameLayer::startGuide() {
  stage::KeyValueStore::instance().setInt(pjlbx::keys::kHintTimes, kGuideHints);
  refreshHintCount();
  finger_ = stage::Sprite::create("gameLayer/fingerAnimation1.png");
  finger_->setName("pjlbx_guide_finger");
  finger_->setVisible(false);
  addChild(finger_, kZHint + 1);
  scheduleOnce([this](float) {
    std::array<bool, pjlbx::kIdCount> hinted{};
    for (int id = 0; id < pjlbx::kIdCount; ++id) hinted[id] = pieces_[id].hinted;
    hintPart_ = pjlbx::chooseHint(pass_.board, pass_.solution, hinted);
    startHintBlinking();
  }, 0.5f, "guide_hint");
  scheduleOnce([this](float) { showGuide(); }, 1.0f, "guide_show");
}

void PjlbxGameLayer::showGuide() {
  if (!finger_) return;
  const std::optional<pjlbx::FingerPath> path = pjlbx::fingerPath(guideStep_, pass_, trayOrigin_, boardOrigin_);
  if (!path) {
    // Every step is done: the finger goes away instead of pointing past its paths.
    finger_->removeFromParent();
    finger_ = nullptr;
    return;
  }
  const stage::Vec2 from(path->from.x, path->from.y), to(path->to.x, path->to.y);
  finger_->stopAllActions();
  finger_->setPosition(from);
  finger_->setOpacity(0);
  finger_->setVisible(true);
  finger_->runAction(stage::RepeatForever::create(stage::Sequence::create(
      {stage::FadeIn::create(0.5f), stage::MoveTo::create(2.0f, to), stage::FadeOut::create(0.5f),
       stage::Place::create(from)})));
  schedule([this](float) { checkIsPutInPart(); }, 0.1f, "guide_check");
}

void PjlbxGameLayer::checkIsPutInPart() {
  if (!finger_ || hintPart_ < pjlbx::kFirstPart || hintPart_ >= pjlbx::kNothingToHint) return;
  if (!pjlbx::correctlyPlaced(pass_.board, pass_.solution, hintPart_)) return;
  unschedule("guide_check");
  if (guideStep_ < pjlbx::kGuideSteps) {
    ++guideStep_;
    std::array<bool, pjlbx::kIdCount> hinted{};
    for (int id = 0; id < pjlbx::kIdCount; ++id) hinted[id] = pieces_[id].hinted;
    hintPart_ = pjlbx::chooseHint(pass_.board, pass_.solution, hinted);
    finger_->stopAllActions();
    finger_->runAction(stage::FadeOut::create(0.5f));
    scheduleOnce([this](float) { showGuide(); }, 0.5f, "guide_show");
  } else {
    finger_->removeFromParent();
    finger_ = nullptr;
  }
}

void PjlbxGameLayer::startClock() {
  timer_.start(appclock::nowSeconds());
  tickClock();
  schedule([this](float) { tickClock(); }, 1.0f, "pass_clock");
}

void PjlbxGameLayer::pauseTimer() {
  timer_.pause(appclock::nowSeconds());
  unschedule("pass_clock");
}

void PjlbxGameLayer::resumeTimer() {
  if (gameOver_) return;
  timer_.resume(appclock::nowSeconds());
  schedule([this](float) { tickClock(); }, 1.0f, "pass_clock");
}

int PjlbxGameLayer::elapsedNow() const { return timer_.at(appclock::nowSeconds()); }

void PjlbxGameLayer::tickClock() {
  const int elapsed = timer_.tick(appclock::nowSeconds());
  if (auto* min = dynamic_cast<stage::CharMapLabel*>(childByName("use_time_min")))
    min->setText(pjlbx::twoDigits(elapsed / 60));
  if (auto* sec = dynamic_cast<stage::CharMapLabel*>(childByName("use_time_sec")))
    sec->setText(pjlbx::twoDigits(elapsed % 60));
}
