#pragma once
// The base of every scene of the app: it hears when the app goes to the background and comes
// back, and it owns the back key (Escape or Backspace on the desktop, the host's back key).
// Both do nothing here; screens override them.
#include "stage/scene.h"

namespace stage {
class KeyListener;
}

class CBaseScene : public stage::Scene {
 public:
  static CBaseScene* create();
  // The plain scene set-up, with the back-key listener.
  bool init() override;

  virtual void EnterBackGround() {}
  virtual void EnterForeGround() {}
  // A back-key release while this scene runs.
  virtual void onBackKey() {}

  // The engine's notices, passed on to the hooks above.
  void onEnterBackground() final { EnterBackGround(); }
  void onEnterForeground() final { EnterForeGround(); }

 protected:
  stage::KeyListener* backKeyListener_ = nullptr;
};
