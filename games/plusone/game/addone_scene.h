#pragma once
// The click-plus-one scene: the app's base scene holding the game layer; the back key goes home.
#include "shell/base_scene.h"

namespace plusone {

class ClickMeAddOneLayer;

class ClickMeAddOneScene : public CBaseScene {
 public:
  // Takes the game-set record of click plus one as the current one and loads the text table.
  static ClickMeAddOneScene* createScene();
  bool init() override;
  void onBackKey() override;

  ClickMeAddOneLayer* layer() const { return layer_; }

 private:
  ClickMeAddOneLayer* layer_ = nullptr;
};

}  // namespace plusone
