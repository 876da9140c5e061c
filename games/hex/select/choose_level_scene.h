#pragma once
// The hex tangram's difficulty list: four difficulties, the new-pass marks of a downloaded
// package, and the reward-video button.
#include "games/hex/common/list_scene.h"
#include "stage/layer.h"

class ChooseLevelScene : public PjlbxListScene {
 public:
  static ChooseLevelScene* create();
  bool init() override;

 protected:
  void goBack() override;
};

class ChooseLevelLayer : public stage::Layer {
 public:
  static constexpr int kTagEasy = 3, kTagReturn = 7, kTagUpdate = 8;
  static ChooseLevelLayer* create();
  bool init() override;
  void onEnter() override;

  // Applies a downloaded package: the pass counts it announces, cut to the passes the update
  // folder holds.
  void updatePassCallback();

 private:
  void createUseDirectory();
  void isUpdateLevel();
  void onButton(int tag);
  void showNewMark(int level);
  stage::Node* layout_ = nullptr;
};
