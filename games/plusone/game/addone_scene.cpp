#include "games/plusone/game/addone_scene.h"

#include "games/plusone/game/addone_layer.h"
#include "games/plusone/rules/addone_mode.h"
#include "games/plusone/texts.h"
#include "stage/director.h"

namespace plusone {

ClickMeAddOneScene* ClickMeAddOneScene::createScene() {
  N2048_CurGameSet = GAME_SET_MODE_ADDONE;
  N2048_initAppLangDict();
  return stage::makeAutoreleased<ClickMeAddOneScene>();
}

bool ClickMeAddOneScene::init() {
  if (!CBaseScene::init()) return false;
  layer_ = ClickMeAddOneLayer::create();
  if (!layer_) return false;
  addChild(layer_);
  return true;
}

void ClickMeAddOneScene::onBackKey() {
  // The result screen handles the back key itself; an open guide closes first.
  if (layer_->closeGuide()) return;
  if (layer_->answerBackKey()) return;
  // Leaving keeps the game: it is saved as each move starts.
  layer_->goHome();
}

}  // namespace plusone
