/*
 * Builds the game layer in init() and passes the back key and the background and foreground events
 * on to it; the handlers use layer_ unchecked, so init() must have succeeded first.
 */
#include "games/starlink/game/star_link_game_scene.h"

#include "games/starlink/game/star_link_game_layer.h"
#include "stage/ref.h"

StarLinkGameScene* StarLinkGameScene::createScene() { return stage::makeAutoreleased<StarLinkGameScene>(); }

bool StarLinkGameScene::init() {
  if (!CBaseScene::init()) return false;
  layer_ = StarLinkGameLayer::create();
  if (!layer_) return false;
  addChild(layer_, 1);
  return true;
}

void StarLinkGameScene::onBackKey() { layer_->onBackKey(); }
void StarLinkGameScene::EnterBackGround() { layer_->enterBackground(); }
void StarLinkGameScene::EnterForeGround() { layer_->enterForeground(); }
