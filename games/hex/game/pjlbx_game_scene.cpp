/*
 * Hosts one game layer for one pass file and passes the app's events on to it: going to the
 * background pauses, the back key is forwarded, and a pending video reward opens its popup. The
 * layer is looked up by name at each use, so an event that finds no layer is dropped.
 */
#include "games/hex/game/pjlbx_game_scene.h"

#include "framework/stat_counters.h"
#include "games/hex/common/pjlbx_common.h"
#include "games/hex/game/pjlbx_game_layer.h"
#include "games/hex/rules/hex_keys.h"
#include "stage/data/kv_store.h"

PjlbxGameScene* PjlbxGameScene::createSceneWithTmx(const std::string& path) {
  return stage::makeAutoreleased<PjlbxGameScene>(path);
}

bool PjlbxGameScene::init(const std::string& path) {
  if (!CBaseScene::init()) return false;
  stage::KeyValueStore::instance().setBool(pjlbx::keys::kIsGameLayer, true);
  // No popup of ours is open when a screen starts; a flag left by a closed app must not lock the
  // return and reset buttons.
  stage::KeyValueStore::instance().setBool(pjlbx::keys::kHasPopup, false);
  PjlbxGameLayer* layer = PjlbxGameLayer::create();
  // The pass must be read before build(), which lays out what was read; a failed read ends init
  // before the layer is attached or updates begin.
  if (!layer || !layer->setTmx(path)) return false;
  addChild(layer, 1);
  layer->build();
  scheduleUpdate();
  return true;
}

PjlbxGameLayer* PjlbxGameScene::gameLayer() const {
  return dynamic_cast<PjlbxGameLayer*>(childByName(pjlbx::kGameLayerName));
}

void PjlbxGameScene::update(float) {
  // Asked on each update; the layer hears of a reward only when this call reports one.
  if (!takePendingVideoReward(this)) return;
  if (PjlbxGameLayer* layer = gameLayer()) layer->showRewardPopup();
}

void PjlbxGameScene::EnterBackGround() {
  Stat_GameStopTime("pjlbx_game");
  if (PjlbxGameLayer* layer = gameLayer()) layer->btnPause();
}

void PjlbxGameScene::EnterForeGround() { Stat_GameStartTime(); }

void PjlbxGameScene::onBackKey() {
  if (PjlbxGameLayer* layer = gameLayer()) layer->onBackKey();
}
