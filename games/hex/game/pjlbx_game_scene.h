#pragma once
// The hex tangram's game scene: one PjlbxGameLayer ("pjlbx_game_layer") playing one pass file.
#include <string>

#include "shell/base_scene.h"

class PjlbxGameLayer;

class PjlbxGameScene : public CBaseScene {
 public:
  // Nothing (logged) when the pass file is missing, damaged or cannot be won.
  static PjlbxGameScene* createSceneWithTmx(const std::string& path);
  bool init(const std::string& path);

  PjlbxGameLayer* gameLayer() const;

  void update(float dt) override;
  void EnterBackGround() override;
  void EnterForeGround() override;
  void onBackKey() override;
};
