#include "framework/online/online_driver_commands.h"

#include <string>
#include <vector>

#include "framework/online/kvl_common_param_get.h"
#include "framework/rating/game_reputation_layer.h"
#include "platform/zorvane_common.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "stage/scene.h"
#include "util/pub_string.h"

namespace ns_common {

namespace {
constexpr int kPassWaitMs = 30000;

// True only when argument i exists and PUB_atoi reports 0, its success code; the size test comes
// first so a missing argument is never indexed.
bool intArg(const std::vector<std::string>& args, size_t i, int& out) {
  return i < args.size() && PUB_atoi(args[i].c_str(), out) == 0;
}
}  // namespace

void registerOnlineDriverCommands() {
  // "online-pass": one pass of the worker now; answers once it finished. The pass goes over the
  // network, so the answer waits without holding the main thread where it must not (a web page).
  stage::Driver::addCommand("online-pass", [](const std::vector<std::string>&, const std::string&) {
    auto* w = KvlCommonParamGet::getInstance();
    const int wanted = w->passes() + 1;
    w->requestPass();
    stage::DriverWait wait;
    wait.ready = [w, wanted] { return w->passes() >= wanted; };
    wait.block = [w, wanted](int ms) { return w->waitForPasses(wanted, ms); };
    wait.answer = [w] { return stage::DriverReply::success("{\"passes\":" + std::to_string(w->passes()) + "}"); };
    wait.lateError = "the pass did not finish";
    wait.limitMs = kPassWaitMs;
    return stage::DriverReply::later(std::move(wait));
  });
  // "rating-mode [MODE]": the rating mode, set first when given.
  stage::Driver::addCommand("rating-mode", [](const std::vector<std::string>& args, const std::string&) {
    int mode = 0;
    if (!args.empty()) {
      if (!intArg(args, 0, mode) || mode < 0 || mode > 2) return stage::DriverReply::failure("usage: rating-mode [0|1|2]");
      zorvane::common::setCommentMode(mode);
    }
    return stage::DriverReply::success("{\"mode\":" + std::to_string(zorvane::common::getCommentMode()) + "}");
  });
  // "rating-prompt REQUESTS MAX": the prompt rule over the running scene, as a game end applies it.
  stage::Driver::addCommand("rating-prompt", [](const std::vector<std::string>& args, const std::string&) {
    int requests = 0, max = 0;
    if (args.size() != 2 || !intArg(args, 0, requests) || !intArg(args, 1, max))
      return stage::DriverReply::failure("usage: rating-prompt REQUESTS MAX");
    stage::Scene* scene = stage::Director::instance().runningScene();
    if (!scene) return stage::DriverReply::failure("no running scene");
    const bool shown = GameReputationLayer::showReputationDialog(scene, requests, max);
    return stage::DriverReply::success(std::string("{\"shown\":") + (shown ? "true" : "false") + "}");
  });
  // "rating-dialog MODE": the dialog itself, whatever the rule says (to look at it).
  stage::Driver::addCommand("rating-dialog", [](const std::vector<std::string>& args, const std::string&) {
    int mode = 0;
    if (args.size() != 1 || !intArg(args, 0, mode)) return stage::DriverReply::failure("usage: rating-dialog MODE");
    stage::Scene* scene = stage::Director::instance().runningScene();
    if (!GameReputationLayer::openOn(scene, mode)) return stage::DriverReply::failure("no dialog");
    return stage::DriverReply::success();
  });
}

}  // namespace ns_common
