/*
 * Links the list screens to the reward video by polling: the video's callback only raises a flag,
 * and update() looks for it each frame and puts up the popup. The stored popup flag decides
 * whether the back key closes a box or leaves the screen.
 */
#include "games/hex/common/list_scene.h"

#include "games/hex/common/pjlbx_common.h"
#include "games/hex/rules/hex_keys.h"
#include "platform/zorvane_ad.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"

bool PjlbxListScene::initList(stage::Node* layer) {
  if (!CBaseScene::init() || !layer) return false;
  // No popup of ours is open when a screen starts; a flag left by a closed app must not stick.
  stage::KeyValueStore::instance().setBool(pjlbx::keys::kHasPopup, false);
  const stage::Size visible = stage::Director::instance().designSize();
  ZorvaneAd::createVideoPalyBtn(this, "gameLayer/watchVideo.png",
                                stage::Vec2(visible.width * 0.9f, visible.height * 0.95f), 25, 0,
                                watchVideoCallback);
  addChild(layer, 2);
  scheduleUpdate();
  return true;
}

void PjlbxListScene::update(float) {
  if (takePendingVideoReward(this)) CreatePjlbxVideoUI(this);
}

void PjlbxListScene::onBackKey() {
  auto& kv = stage::KeyValueStore::instance();
  // The popup's init sets this flag, so the first press closes the popup and the next one reaches
  // goBack().
  if (kv.getBool(pjlbx::keys::kHasPopup, false)) {
    removeChildByName(pjlbx::kBoxLayerName);
    kv.setBool(pjlbx::keys::kHasPopup, false);
    return;
  }
  goBack();
}
