#pragma once
// The star link difficulties: five grid sizes, the last two locked until play opens them, the
// counts of passes and passes won, and a package of new passes applied when one has arrived.
#include "shell/base_scene.h"
#include "stage/layer.h"

class StarLinkChooseLevelScene : public CBaseScene {
 public:
  static StarLinkChooseLevelScene* create();
  bool init() override;
  void onBackKey() override;
};

class StarLinkChooseLevelLayer : public stage::Layer {
 public:
  static constexpr int kTagFirstLevel = 3, kTagReturn = 8;
  static StarLinkChooseLevelLayer* create();
  bool init() override;
  void onEnter() override;

  // Reads the announced pass counts of an applied package.
  void updatePassCallback();

 private:
  void isUpdatePass();
  void refreshFinishPass();
  void showNewMark(int level);
  void onButton(int tag);
};
