/*
 * Ties a play layer to the life of its scene. initGame puts the start panel above the layer, and
 * the panel's callback starts the round. Statistics run between matching calls: entering the scene
 * or coming back to the foreground starts them, leaving or going to the background stops them, and
 * the layer is suspended and woken alongside. The back key looks up the scene's children by name
 * to learn which dialog is open.
 */
#include "games/arithmetic/play/game_scenes.h"

#include "framework/stat_counters.h"
#include "games/arithmetic/frame/susuan_frame.h"
#include "games/arithmetic/panels/panels.h"
#include "games/arithmetic/play/asmd_layer.h"
#include "games/arithmetic/play/twenty_four_layer.h"
#include "games/arithmetic/rules/modes.h"
#include "platform/zorvane_ad.h"
#include "stage/input.h"

namespace susuan {

namespace {
constexpr int kLayerZ = 1;
constexpr int kStartZ = 20;
}  // namespace

bool CSusuanGameScene::initGame(CSusuanPlayLayer* layer) {
  // A null layer, as from a create that failed, ends the set-up here, before mode() is asked of
  // it.
  if (!CBaseScene::init() || !layer) return false;
  layer_ = layer;
  addChild(layer, kLayerZ);
  CSusuanGStartLayer* start = CSusuanGStartLayer::create(kStartZ, layer->mode());
  start->setCallbackFunc([layer] { layer->timeringCallback(); });
  addChild(start, kStartZ);
  return true;
}

void CSusuanGameScene::onBackKey() {
  if (leaving_) return;
  if (stage::Node* over = childByName(kOverLayerName)) {
    // Set before the change of scene so that further back presses do nothing while it is under
    // way.
    leaving_ = true;
    over->removeFromParent();
    GoToLevels();
    return;
  }
  // The pause prompt closes back into the round; leaving is its quit button's, never the back
  // key's, so a round's answers are not thrown away by a second press.
  if (auto* popup = dynamic_cast<PopupLayer*>(childByName(kPopupLayerName))) {
    popup->resumeRound();
    return;
  }
  layer_->pauseGame();
}

void CSusuanGameScene::startStats() {
  SSStat_GameStartTime();
  Stat_GameStartTime();
}

void CSusuanGameScene::stopStats() {
  SSStat_GameStopTime(PlayTypeName(), ModeInfoOf(layer_->mode()).statName);
  Stat_GameStopTime("susuan");
}

void CSusuanGameScene::onEnter() {
  CBaseScene::onEnter();
  startStats();
  ZorvaneAd::showBanner(0);
}

void CSusuanGameScene::onExit() {
  stopStats();
  ZorvaneAd::hideBanner();
  CBaseScene::onExit();
}

void CSusuanGameScene::EnterBackGround() {
  stopStats();
  layer_->suspend();
}

void CSusuanGameScene::EnterForeGround() {
  startStats();
  layer_->wake();
}

CSusuanASMDScene* CSusuanASMDScene::create(int mode) { return stage::makeAutoreleased<CSusuanASMDScene>(mode); }

// The mode is tested first, and the short circuit means no layer is built for a mode outside the
// quiz.
bool CSusuanASMDScene::init(int mode) { return IsQuizMode(mode) && initGame(CSusuanASMDLayer::create(mode)); }

CSusuanTwentyFourScene* CSusuanTwentyFourScene::create(int mode) {
  return stage::makeAutoreleased<CSusuanTwentyFourScene>(mode);
}

bool CSusuanTwentyFourScene::init(int mode) {
  if (!IsTwentyFourMode(mode) || !initGame(CSusuanTwentyFourLayer::create(mode))) return false;
  backKeyListener_->setHearsBackspace(true);
  return true;
}

}  // namespace susuan
