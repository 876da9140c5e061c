/*
 * Registers script commands that open picture guides, share a score and wait for saves. Each
 * command checks its arguments first and answers with a success or failure reply. The two guide
 * commands differ only in how they build the guide; one helper then puts it over the running scene
 * and reports its page count.
 */
#include "shell/menu_driver_commands.h"

#include <chrono>
#include <string>
#include <vector>

#include "framework/file_rd.h"
#include "framework/guide_ui.h"
#include "framework/updates/update_levels_driver_commands.h"
#include "framework/online/online_driver_commands.h"
#include "shell/select_item_layer.h"
#include "shell/share_app.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "util/pub_string.h"

namespace shell {

namespace {
constexpr int kGuideZ = 9999;

stage::DriverReply showGuide(CGuideUI* guide) {
  stage::Scene* scene = stage::Director::instance().runningScene();
  if (!scene) return stage::DriverReply::failure("no running scene");
  if (!guide) return stage::DriverReply::failure("the guide could not be built");
  // Takes away a guide that an earlier command left open, so the new one does not stack on top of
  // it under the same name.
  scene->removeChildByName(shudu::g_pGuideLayerName);
  guide->setEndCallback([guide] { guide->removeFromParent(); });
  scene->addChild(guide, kGuideZ, shudu::g_pGuideLayerName);
  return stage::DriverReply::success("{\"pages\":" + std::to_string(guide->pageCount()) + "}");
}
}  // namespace

void registerMenuDriverCommands() {
  ns_common::RegisterUpdateLevelsDriverCommands();
  ns_common::registerOnlineDriverCommands();
  stage::Driver::addCommand("guide", [](const std::vector<std::string>& args, const std::string&) {
    if (args.empty() || args.size() > 2) return stage::DriverReply::failure("usage: guide FOLDER [EXT]");
    // The extension is optional: "guide FOLDER" alone looks for png pictures.
    return showGuide(CGuideUI::create(args[0], nullptr, "", args.size() > 1 ? args[1] : "png"));
  });
  stage::Driver::addCommand("guidelist", [](const std::vector<std::string>& args, const std::string&) {
    if (args.empty()) return stage::DriverReply::failure("usage: guidelist PICTURE...");
    return showGuide(CGuideUI::create(args, nullptr, ""));
  });
  stage::Driver::addCommand("shareapp", [](const std::vector<std::string>& args, const std::string&) {
    int score = 0;
    // The count is tested first, so args[0] is read only when it exists; any nonzero answer from
    // PUB_atoi is a usage error.
    if (args.size() != 1 || PUB_atoi(args[0].c_str(), score) != 0)
      return stage::DriverReply::failure("usage: shareapp SCORE");
    ::shareApp(score);
    return stage::DriverReply::success();
  });
  // Saves are written by their files' writer threads in their own time; a test that reads them
  // from outside the process asks for this first instead of guessing how long a write takes.
  stage::Driver::addCommand("flush", [](const std::vector<std::string>& args, const std::string&) {
    if (!args.empty()) return stage::DriverReply::failure("usage: flush");
    // Waits 60 seconds at most. After a failure reply the script must not rely on the files yet.
    if (!CFileRD::WaitForQueued(std::chrono::seconds(60)))
      return stage::DriverReply::failure("a queued record is still not on file");
    return stage::DriverReply::success();
  });
}

}  // namespace shell
