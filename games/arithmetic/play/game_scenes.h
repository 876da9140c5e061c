#pragma once
// The scenes of the two games: the play layer with the start panel over it, the back key, the
// play-time statistics and the banner.
#include "shell/base_scene.h"

namespace susuan {

class CSusuanPlayLayer;

class CSusuanGameScene : public CBaseScene {
 public:
  // Back key: with the result layer open, closes it and returns to the level screen; with the
  // pause popup open, returns to the level screen; otherwise (playing, or the start panel open)
  // pauses and opens the popup.
  void onBackKey() override;
  void EnterBackGround() override;
  void EnterForeGround() override;
  void onEnter() override;
  void onExit() override;

  CSusuanPlayLayer* playLayer() const { return layer_; }

 protected:
  bool initGame(CSusuanPlayLayer* layer);

 private:
  void startStats();
  void stopStats();
  CSusuanPlayLayer* layer_ = nullptr;
  bool leaving_ = false;
};

// The quiz, modes 1 to 8.
class CSusuanASMDScene : public CSusuanGameScene {
 public:
  static CSusuanASMDScene* create(int mode);
  bool init(int mode);
};

// The 24 game, modes 9 and 10. Backspace takes back here, so it is no back key.
class CSusuanTwentyFourScene : public CSusuanGameScene {
 public:
  static CSusuanTwentyFourScene* create(int mode);
  bool init(int mode);
};

}  // namespace susuan
