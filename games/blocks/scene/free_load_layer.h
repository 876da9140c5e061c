#pragma once
// The scene around the game layer, and the short loading screen in front of it.
#include "shell/base_scene.h"
#include "stage/layer.h"

namespace freeblock {

class FreeScene;

// The base scene holding the game layer: passes the back key and the background and foreground
// notices on to it.
class FreeGameScene : public CBaseScene {
 public:
  static FreeGameScene* create();
  bool init() override;
  void onBackKey() override;
  void EnterBackGround() override;
  void EnterForeGround() override;
  FreeScene* layer() const { return layer_; }

 private:
  FreeScene* layer_ = nullptr;
};

// Shows the game's background, and on the 31st frame after the way in has finished replaces the
// running scene with the game.
class FreeLoadLayer : public stage::Layer {
 public:
  static FreeLoadLayer* create();
  bool init() override;
  void onEnterTransitionDidFinish() override;
  void update(float dt) override;
  static constexpr int kFrames = 31;

 private:
  int frames_ = 0;
};

}  // namespace freeblock
