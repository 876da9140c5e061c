#pragma once
// The engine demo: one screen with a piece of everything the engine draws, a button that counts
// presses, a page view of three pages and a fade to a second screen.
#include "stage/scene.h"

namespace desktop {

class DemoScene : public stage::Scene {
 public:
  static DemoScene* create();
  bool init() override;
  void onEnterBackground() override;
  void onEnterForeground() override;

 private:
  int presses_ = 0;
  int seconds_ = 0;
};

class SecondDemoScene : public stage::Scene {
 public:
  static SecondDemoScene* create();
  bool init() override;
};

}  // namespace desktop
