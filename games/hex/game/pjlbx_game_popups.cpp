// Winning, and the return, pause, reset and win popups with their buttons.
#include "framework/stat_counters.h"
#include "games/hex/common/pjlbx_common.h"
#include "games/hex/common/popup_pjlbx.h"
#include "games/hex/game/pjlbx_game_layer.h"
#include "games/hex/rules/hex_keys.h"
#include "games/hex/rules/progress.h"
#include "platform/pub_host.h"
#include "platform/zorvane_ad.h"
#include "shell/share_app.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/layer.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/image_view.h"

namespace {
constexpr int kZPopup = 20;
constexpr float kNextPassLift = 40;
constexpr const char* kReturnLayer = "returnLayer";
constexpr const char* kResetLayer = "resetLayer";
constexpr const char* kGameOverLayer = "gameOverLayer";
constexpr const char* kNextPanel = "pjlbx_next_panel";

stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }
}  // namespace

CommonPopupPjlbx* PjlbxGameLayer::popupNamed(const char* name) const {
  stage::Node* scene = parent();
  return scene ? dynamic_cast<CommonPopupPjlbx*>(scene->childByName(name)) : nullptr;
}

bool PjlbxGameLayer::isLastPass() const {
  return pjlbx::isLastPass({pjlbx::currentLevel(), pjlbx::currentPass()},
                           pjlbx::passCountOf(pjlbx::currentLevel()));
}

void PjlbxGameLayer::gameOver() {
  auto& store = kv();
  store.setBool(pjlbx::keys::kGuide, false);
  pauseTimer();
  stopHintBlinking();
  hideHints();
  unschedule("guide_check");
  if (finger_) finger_->setVisible(false);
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
  store.setBool(pjlbx::keys::kHasPopup, true);
  scheduleOnce([this](float) { delayGameOver(); }, 0.5f, "game_over");
}

void PjlbxGameLayer::delayGameOver() {
  auto& store = kv();
  store.setBool(pjlbx::keys::kEndLayer, true);
  Pjlbx_OverShow(1, parent());

  CommonPopupPjlbx* popup = CommonPopupPjlbx::create(pjlbx::kPopupLayout, true);
  if (popup && parent()) {
    popup->setName(kGameOverLayer);
    CommonPopupPjlbx::setPicture(popup->title(), "popupLayer/titleGameOver.png");
    if (stage::ImageView* message = popup->message()) {
      CommonPopupPjlbx::setPicture(message, "popupLayer/textUseTime.png");
      message->setPosition(message->x() - 80, message->y() + 40);
      popup->addToPanel(pjlbx::makeClock(timer_.elapsed(), "popupLayer/useTimeNum.png", 32, 42),
                        message->x() + 170, message->y());
    }
    stage::Button* left = popup->leftButton();
    stage::Button* right = popup->continueButton();
    if (left && right) {
      left->setNormalPicture("popupLayer/return.png");
      left->setPosition(left->x() - 45, left->y() + 30);
      right->setNormalPicture("popupLayer/share.png");
      right->setPosition(right->x() + 45, right->y() + 30);
      right->setVisible(PUB_IsShowShare());
      const float midX = (left->x() + right->x()) / 2, midY = (left->y() + right->y()) / 2;
      // Next pass above the middle of the two, play again 100 below it. Our keys are taller than
      // the offset of 50 allows, so next pass sits higher by their overlap.
      const float nextY = midY + 50 + kNextPassLift;
      stage::Button* next = popup->addButton("popupLayer/btnNextPass.png", kTagNextPass, midX, nextY);
      stage::Button* again = popup->addButton("popupLayer/playAgain.png", kTagPlayAgain, midX, nextY - 100);
      if (next) next->setName("pjlbx_btn_next");
      if (again) again->setName("pjlbx_btn_again");
      if (isLastPass() && next && again) {
        next->setVisible(false);
        again->setPosition(midX, midY);
      }
    }
    popup->setHandler([this](int tag) { touchBtnGameOver(tag); });
    parent()->addChild(popup, kZPopup);
  }
  ZorvaneAd::hideBanner();
}

void PjlbxGameLayer::touchBtnGameOver(int tag) {
  switch (tag) {
    case kTagLeft:
      kv().setBool(pjlbx::keys::kHasPopup, false);
      if (isLastPass()) pjlbx::openLevelSelection();
      else pjlbx::openPassSelection();
      break;
    case kTagContinue:
      shareApp(-1);
      break;
    case kTagNextPass:
      nextPass();
      break;
    case kTagPlayAgain:
      playAgain();
      break;
    default:
      break;
  }
}

void PjlbxGameLayer::nextPass() {
  const int level = pjlbx::currentLevel();
  const std::optional<pjlbx::PassRef> next = pjlbx::nextPass({level, pjlbx::currentPass()}, pjlbx::passCountOf(level));
  if (!next) return;
  auto& store = kv();
  store.setInt(pjlbx::keys::kChoosePass, next->pass);
  store.setInt(pjlbx::keys::kChooseLevel, next->level);
  store.setInt(pjlbx::keys::currentPage(next->level), next->pass / pjlbx::kPassesPerPage);
  if (!setTmx(pjlbx::passFilePath(next->level, next->pass))) {
    // The next pass cannot be read (logged): its list instead of a pass that cannot be won.
    store.setBool(pjlbx::keys::kHasPopup, false);
    pjlbx::openPassSelection();
    return;
  }
  playAgain();
}

void PjlbxGameLayer::playAgain() {
  stage::Node* scene = parent();
  build();
  if (scene) {
    scene->removeChildByName(kGameOverLayer);
    scene->removeChildByName(pjlbx::kBoxLayerName);
  }
  kv().setBool(pjlbx::keys::kHasPopup, false);
  ZorvaneAd::showBanner(1);
}

void PjlbxGameLayer::showNextBtn() {
  if (isLastPass() || childByName(kNextPanel)) return;
  const stage::Size visible = stage::Director::instance().designSize();
  auto* panel = stage::LayerColor::create(stage::Color4B(0, 0, 0, 160), stage::Size(visible.width, boardOrigin_.y - 60));
  panel->setName(kNextPanel);
  stage::TouchListener* guard = stage::listenTouches(panel, true);
  guard->onBegan = [panel](const stage::Touch& t) {
    return panel->containsWorldPoint(t.location);
  };
  auto* next = stage::Button::create("popupLayer/btnNextPass.png");
  next->setAnchor(0.5f, 0.5f);
  next->setPosition(visible.width / 2, (boardOrigin_.y - 60) / 2);
  next->setTag(kTagNextPass);
  next->setName("pjlbx_btn_next_panel");
  next->setOnClick([this](stage::Widget*) {
    pjlbx::playButtonSound();
    touchBtnGameOver(kTagNextPass);
  });
  panel->addChild(next);
  addChild(panel, 12);
}

void PjlbxGameLayer::countStitial() {
  const pjlbx::StitialStep step = pjlbx::countStitial(kv().getInt(pjlbx::keys::kStitial, 0));
  kv().setInt(pjlbx::keys::kStitial, step.count);
  if (step.showAd) ZorvaneAd::showInterstitial(1);
}

void PjlbxGameLayer::openReturnPopup(bool pause) {
  // Only an open popup blocks: after a won pass whose popup was closed, these are the way out.
  if (kv().getBool(pjlbx::keys::kHasPopup, false)) return;
  kv().setBool(pjlbx::keys::kHasPopup, true);
  pauseTimer();
  CommonPopupPjlbx* popup = CommonPopupPjlbx::create(pjlbx::kPopupLayout, false);
  if (!popup || !parent()) return;
  popup->setName(kReturnLayer);
  CommonPopupPjlbx::setPicture(popup->title(), "popupLayer/titlePause.png");
  CommonPopupPjlbx::setPicture(popup->message(), "popupLayer/textReturn.png");
  if (pause)
    if (stage::ImageView* message = popup->message()) {
      message->setPosition(message->x(), message->y() + 30);
      popup->addToPanel(pjlbx::makeClock(timer_.elapsed(), "popupLayer/useTimeNum.png", 32, 42),
                        message->x(), message->y() - 80);
    }
  popup->setHandler([this](int tag) {
    if (tag == kTagLeft) {
      kv().setBool(pjlbx::keys::kHasPopup, false);
      pjlbx::openPassSelection();
    } else if (tag == kTagContinue) {
      continueGame();
    }
  });
  parent()->addChild(popup, kZPopup);
}

void PjlbxGameLayer::btnReturn() {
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
  CommonPopupPjlbx* popup = CommonPopupPjlbx::create(pjlbx::kPopupLayout, false);
  if (!popup || !parent()) return;
  popup->setName(kResetLayer);
  CommonPopupPjlbx::setPicture(popup->title(), "popupLayer/titleReset.png");
  CommonPopupPjlbx::setPicture(popup->message(), "popupLayer/textReset.png");
  if (stage::Button* left = popup->leftButton()) left->setNormalPicture("popupLayer/btnConfirm.png");
  if (stage::Button* right = popup->continueButton()) right->setNormalPicture("popupLayer/btnCancel.png");
  popup->setHandler([this](int tag) {
    if (tag == kTagLeft) {
      stopHintBlinking();
      stage::Node* scene = parent();
      build();  // parts back in the tray, hints forgotten, the clock from zero; owned hints stay
      if (scene) scene->removeChildByName(kResetLayer);
      kv().setBool(pjlbx::keys::kHasPopup, false);
    } else if (tag == kTagContinue) {
      unReset();
    }
  });
  parent()->addChild(popup, kZPopup);
}

void PjlbxGameLayer::continueGame() {
  resumeTimer();
  if (stage::Node* scene = parent()) scene->removeChildByName(kReturnLayer);
  kv().setBool(pjlbx::keys::kHasPopup, false);
}

void PjlbxGameLayer::unReset() {
  resumeTimer();
  if (stage::Node* scene = parent()) scene->removeChildByName(kResetLayer);
  kv().setBool(pjlbx::keys::kHasPopup, false);
}

void PjlbxGameLayer::showRewardPopup() {
  stage::Node* scene = parent();
  if (!scene) return;
  pauseTimer();
  CreatePjlbxVideoUI(scene, [this] {
    refreshHintCount();
    // Collecting clears the popup flag; a popup still open below keeps it, and the clock.
    if (popupNamed(kReturnLayer) || popupNamed(kResetLayer) || popupNamed(kGameOverLayer))
      kv().setBool(pjlbx::keys::kHasPopup, true);
    else
      resumeTimer();
  });
}

void PjlbxGameLayer::onBackKey() {
  if (guideMode_) return;
  stage::Node* scene = parent();
  if (!scene) return;
  if (!kv().getBool(pjlbx::keys::kHasPopup, false)) {
    pjlbx::playButtonSound();
    btnReturn();
    return;
  }
  if (scene->childByName(pjlbx::kBoxLayerName)) {
    scene->removeChildByName(pjlbx::kBoxLayerName);
    if (!popupNamed(kReturnLayer) && !popupNamed(kResetLayer) && !popupNamed(kGameOverLayer)) {
      resumeTimer();
      kv().setBool(pjlbx::keys::kHasPopup, false);
    }
  } else if (popupNamed(kGameOverLayer)) {
    scene->removeChildByName(kGameOverLayer);
    kv().setBool(pjlbx::keys::kHasPopup, false);
    showNextBtn();
  } else if (popupNamed(kReturnLayer)) {
    continueGame();
  } else if (popupNamed(kResetLayer)) {
    unReset();
  } else {
    // The flag was left set with no popup of ours open: clear it rather than lock the back key.
    kv().setBool(pjlbx::keys::kHasPopup, false);
  }
}
