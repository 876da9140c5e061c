#pragma once
// What the level and pass selection scenes share: the reward-video button, the per-frame check
// that shows the reward popup, and the back key that closes that popup before it leaves.
#include "shell/base_scene.h"

class PjlbxListScene : public CBaseScene {
 public:
  void update(float dt) override;
  void onBackKey() override;

 protected:
  // The base scene, the video button and the list layer at z 2; false when layer is null.
  bool initList(stage::Node* layer);
  // Where the back key leads once no popup is open.
  virtual void goBack() = 0;
};
