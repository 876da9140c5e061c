#include "shell/start_scene.h"

#include <string>
#include <vector>

#include "platform/zorvane_common.h"
#include "shell/menu_driver_commands.h"
#include "shell/select_item_layer.h"
#include "shell/start_layer.h"
#include "shell/startup.h"
#include "stage/director.h"
#include "stage/driver/driver.h"

CStartScene* CStartScene::create() { return stage::makeAutoreleased<CStartScene>(); }

bool CStartScene::init() {
  if (!CBaseScene::init()) return false;
  CStartLayer* layer = CStartLayer::create();
  if (!layer) return false;
  addChild(layer, 0, kLayerName);
  return true;
}

void CStartScene::onBackKey() {
  // The topmost thing over the menu goes first; only a bare menu asks to leave the app.
  if (stage::Node* guide = childByName(shudu::g_pGuideLayerName)) {
    guide->removeFromParent();
  } else if (stage::Node* chooser = childByName(shudu::g_pSelectItemLayer)) {
    chooser->removeFromParent();
  } else {
    zorvane::common::showExitGame();
  }
}

namespace shell {

void installStartMenu() {
  setFirstSceneFactory([]() -> stage::Scene* { return CStartScene::create(); });
  registerMenuDriverCommands();
  // Back to the menu as a game's home button goes there, whatever game is open.
  stage::Driver::addCommand("menu", [](const std::vector<std::string>& args, const std::string&) {
    if (!args.empty()) return stage::DriverReply::failure("usage: menu");
    stage::Director::instance().replaceScene(CStartScene::create());
    return stage::DriverReply::success();
  });
}

}  // namespace shell
