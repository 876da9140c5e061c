#include "shell/base_scene.h"

#include "stage/input.h"
#include "stage/ui/key_focus.h"

CBaseScene* CBaseScene::create() { return stage::makeAutoreleased<CBaseScene>(); }

bool CBaseScene::init() {
  if (!stage::Scene::init()) return false;
  backKeyListener_ = stage::listenKeys(this);
  backKeyListener_->onReleased = [this](stage::Key key) {
    if (key == stage::Key::Back) onBackKey();
  };
  // Every screen of the app can be used from the keyboard.
  stage::KeyFocus::attach(this);
  return true;
}
