/*
 * Opens the game in two steps. createScene puts a background-only layer into a plain base scene;
 * once the transition is over, that layer counts frames and swaps in FreeGameScene, which builds
 * the real game layer and forwards the host's notices to it.
 */
#include "games/blocks/scene/free_load_layer.h"

#include "games/blocks/scene/free_scene.h"
#include "stage/director.h"
#include "stage/sprite.h"

namespace freeblock {

FreeGameScene* FreeGameScene::create() { return stage::makeAutoreleased<FreeGameScene>(); }

bool FreeGameScene::init() {
  if (!CBaseScene::init()) return false;
  layer_ = FreeScene::create();
  // The forwarding methods below use layer_ unchecked, so init must fail when there is no layer.
  if (!layer_) return false;
  addChild(layer_, 0, FreeScene::kName);
  return true;
}

void FreeGameScene::onBackKey() { layer_->onBackKey(); }
void FreeGameScene::EnterBackGround() { layer_->EnterBackGround(); }
void FreeGameScene::EnterForeGround() { layer_->EnterForeGround(); }

FreeLoadLayer* FreeLoadLayer::create() { return stage::makeAutoreleased<FreeLoadLayer>(); }

bool FreeLoadLayer::init() {
  if (!stage::Layer::init()) return false;
  setName("FreeLoadLayer");
  const stage::Size visible = stage::Director::instance().designSize();
  auto* bg = stage::Sprite::create("common/ico_scene_bg.jpg");
  bg->setAnchor(0.5f, 0.5f);
  bg->setPosition(visible.width / 2, visible.height / 2);
  addChild(bg);
  return true;
}

void FreeLoadLayer::onEnterTransitionDidFinish() {
  stage::Layer::onEnterTransitionDidFinish();
  frames_ = 0;
  // Counting starts only after the transition, so the scene is not replaced in the middle of it.
  scheduleUpdate();
}

void FreeLoadLayer::update(float) {
  if (++frames_ < kFrames) return;
  // Stopped first, so the replacement is requested only once.
  unscheduleUpdate();
  if (stage::Scene* game = FreeScene::createGameScene()) stage::Director::instance().replaceScene(game);
}

stage::Scene* FreeScene::createScene() {
  auto* scene = CBaseScene::create();
  auto* loading = FreeLoadLayer::create();
  if (!scene || !loading) return nullptr;
  scene->addChild(loading);
  return scene;
}

stage::Scene* FreeScene::createGameScene() { return FreeGameScene::create(); }

}  // namespace freeblock
