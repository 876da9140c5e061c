/*
 * Registers a key listener during scene set-up that passes releases of the Back key to the virtual
 * onBackKey().
 */
#include "shell/base_scene.h"

#include "stage/input.h"

CBaseScene* CBaseScene::create() { return stage::makeAutoreleased<CBaseScene>(); }

bool CBaseScene::init() {
  if (!stage::Scene::init()) return false;
  backKeyListener_ = stage::listenKeys(this);
  backKeyListener_->onReleased = [this](stage::Key key) {
    if (key == stage::Key::Back) onBackKey();
  };
  return true;
}
