#pragma once
// The level screen: the grade and total, the ten mode buttons with their best times, the grade
// ladder.
#include "shell/base_scene.h"
#include "stage/layer.h"

namespace susuan {

class CSusuanLevelLayer : public stage::Layer {
 public:
  static CSusuanLevelLayer* create();
  bool init() override;
  // Tag 0 start menu, 1 to 8 the quiz, 9 and 10 the 24 game, 11 the grade ladder.
  void onTag(int tag);

 private:
  void addTopBar();
  void addModeButton(int mode, const char* picture, float x, float y);
  bool leaving_ = false;
};

class CSusuanLevelScene : public CBaseScene {
 public:
  static CSusuanLevelScene* create();
  bool init() override;
  // Closes the grade ladder when it is open, else goes to the start menu.
  void onBackKey() override;
};

}  // namespace susuan
