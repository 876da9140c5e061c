#pragma once
// The scene of a star link pass (or of the tutorial): the game layer and the back key.
#include "shell/base_scene.h"

class StarLinkGameLayer;

class StarLinkGameScene : public CBaseScene {
 public:
  static StarLinkGameScene* createScene();
  bool init() override;
  void onBackKey() override;
  void EnterBackGround() override;
  void EnterForeGround() override;
  StarLinkGameLayer* layer() const { return layer_; }

 private:
  StarLinkGameLayer* layer_ = nullptr;
};
