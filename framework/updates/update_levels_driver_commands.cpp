/*
 * Registers two commands, one that opens the dialog and one that reports how it closed. Opening
 * answers at once while the choice comes later, so the callback leaves the code in g_lastResult
 * for the second command to fetch.
 */
#include "framework/updates/update_levels_driver_commands.h"

#include <string>
#include <vector>

#include "framework/updates/update_levels_dialog.h"
#include "stage/director.h"
#include "stage/driver/driver.h"

namespace ns_common {
namespace {
constexpr int kDialogZ = 100;
int g_lastResult = 0;
}  // namespace

void RegisterUpdateLevelsDriverCommands() {
  stage::Driver::addCommand("update-levels", [](const std::vector<std::string>& args, const std::string&) {
    if (args.size() != 1) return stage::DriverReply::failure("usage: update-levels NAME");
    stage::Scene* scene = stage::Director::instance().runningScene();
    if (!scene) return stage::DriverReply::failure("no running scene");
    // Cleared before opening, so that an earlier dialog's code isn't taken for this one's; an
    // installed pack then reads as 4097 and "later" as 4098.
    g_lastResult = 0;
    auto* dialog = CUpdateLevels::create(kDialogZ, scene, args[0], [](stage::Node*, int* result) { g_lastResult = *result; });
    return dialog ? stage::DriverReply::success() : stage::DriverReply::failure("the dialog could not be made");
  });
  stage::Driver::addCommand("update-levels-result", [](const std::vector<std::string>&, const std::string&) {
    return stage::DriverReply::success("{\"result\":" + std::to_string(g_lastResult) + "}");
  });
}

}  // namespace ns_common
