#pragma once
// The first scene of the app, the one every game returns to: it holds the start menu. The back
// key closes what lies over the menu (a guide, then the size chooser) and otherwise asks the host
// for its exit dialog.
#include "shell/base_scene.h"

class CStartScene : public CBaseScene {
 public:
  static CStartScene* create();
  bool init() override;

  void EnterBackGround() override {}
  void EnterForeGround() override {}
  void onBackKey() override;

  // The name of the menu layer inside the scene.
  static constexpr const char* kLayerName = "StartLayer";
};

namespace shell {
// Makes the start menu the first scene of the app and adds its driver commands (call once,
// before the application runs).
void installStartMenu();
}  // namespace shell
