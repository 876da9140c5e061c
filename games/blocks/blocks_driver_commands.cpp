/*
 * Lets the driver open, inspect and prepare the block puzzle from text commands. Each handler
 * takes its arguments as strings and returns a success or failure reply. State looks up the
 * running scene and prints its view as JSON, while Save and Gold check their input completely
 * before they change anything. Registration ties the handlers to their command names.
 */
#include "games/blocks/blocks_driver_commands.h"

#include <sstream>
#include <string>
#include <vector>

#include "framework/my_user_helper.h"
#include "games/blocks/adapters/save_file.h"
#include "games/blocks/scene/free_scene.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "util/pub_string.h"

namespace freeblock {

namespace {

using Args = std::vector<std::string>;

// Finds the game as a named child of the running scene. The result is null when no scene runs,
// when no child has that name, or when the child is of another type, so callers must check it.
FreeScene* RunningGame() {
  stage::Scene* scene = stage::Director::instance().runningScene();
  return scene ? dynamic_cast<FreeScene*>(scene->childByName(FreeScene::kName)) : nullptr;
}

stage::DriverReply Open(const Args&, const std::string&) {
  stage::Scene* scene = FreeScene::createGameScene();
  if (!scene) return stage::DriverReply::failure("the game cannot be opened");
  // The scene is replaced only after creation succeeded, so a failed open leaves the current one
  // running.
  stage::Director::instance().replaceScene(scene);
  return stage::DriverReply::success();
}

std::string Json(const FreeScene::View& v) {
  std::ostringstream o;
  o << "{\"board\":[";
  // The separator comes before every element except the first, which keeps the array free of a
  // trailing comma: three cells 0, 5, 2 print as 0,5,2.
  for (int i = 0; i < kCellCount; ++i) o << (i ? "," : "") << v.board.at(i);
  o << "],\"tray\":[" << v.tray[0] << "," << v.tray[1] << "," << v.tray[2] << "],\"slots\":[";
  for (int s = 0; s < 3; ++s)
    o << (s ? "," : "") << "{\"x\":" << v.slotPosition[size_t(s)].x << ",\"y\":" << v.slotPosition[size_t(s)].y
      << ",\"lift\":" << v.lift[size_t(s)] << ",\"anchorRow\":" << v.anchor[size_t(s)].row
      << ",\"anchorCol\":" << v.anchor[size_t(s)].column << ",\"width\":" << v.width[size_t(s)] << "}";
  o << "],\"boardX\":" << v.boardOrigin.x << ",\"boardY\":" << v.boardOrigin.y << ",\"score\":" << v.score
    << ",\"best\":" << v.best << ",\"gold\":" << v.gold << ",\"revive\":" << v.revive << ",\"addUses\":" << v.addUses
    << ",\"delUses\":" << v.delUses << ",\"refreshUses\":" << v.refreshUses << ",\"propMode\":" << v.propMode
    << ",\"guide\":" << (v.guide ? "true" : "false") << ",\"guideStep\":" << v.guideStep
    << ",\"busy\":" << (v.busy ? "true" : "false") << ",\"gameOver\":" << (v.gameOver ? "true" : "false")
    << ",\"pending\":" << (v.pending ? "true" : "false") << ",\"newRecord\":" << (v.newRecord ? "true" : "false")
    << ",\"sound\":" << (v.sound ? "true" : "false") << "}";
  return o.str();
}

stage::DriverReply State(const Args&, const std::string&) {
  FreeScene* game = RunningGame();
  if (!game) return stage::DriverReply::failure("no block puzzle running");
  return stage::DriverReply::success("{\"state\":" + Json(game->view()) + "}");
}

// PUB_atoi reports success as 0, which is turned into true here.
bool ReadInt(const std::string& text, int& out) { return PUB_atoi(text.c_str(), out) == 0; }

stage::DriverReply Save(const Args& a, const std::string&) {
  SAVE_DATA_VALUE d;
  // Marks the snapshot as holding a game; a default one stands for no saved game.
  d.saved = true;
  const char* usage = "usage: blocks-save SCORE BEST A,B,C CELLS(100 digits)";
  // The argument count is tested first, because the later operands index a[0] to a[3]. The cell
  // text must have exactly kCellCount characters, which keeps the loop below within bounds.
  if (a.size() != 4 || !ReadInt(a[0], d.currentScore) || !ReadInt(a[1], d.bestScore) || a[3].size() != kCellCount)
    return stage::DriverReply::failure(usage);
  std::vector<std::string> ids;
  std::stringstream tray(a[2]);
  // Splits at commas, so "4,0,7" gives three parts, while "4,7" gives two and is refused.
  for (std::string part; std::getline(tray, part, ',');) ids.push_back(part);
  if (ids.size() != 3) return stage::DriverReply::failure(usage);
  for (size_t s = 0; s < 3; ++s)
    if (!ReadInt(ids[s], d.tray[s])) return stage::DriverReply::failure(usage);
  for (int i = 0; i < kCellCount; ++i) {
    const char c = a[3][size_t(i)];
    if (c < '0' || c > '9') return stage::DriverReply::failure(usage);
    // Subtracting '0' turns the digit into its value: '7' is stored as 7.
    d.board[size_t(i)] = int8_t(c - '0');
  }
  // Only the file changes; this handler does not touch a game already running.
  if (!WriteSaveFile(d)) return stage::DriverReply::failure("the save file cannot be written");
  return stage::DriverReply::success();
}

stage::DriverReply Gold(const Args& a, const std::string&) {
  int gold = 0;
  // The sign is tested last, once ReadInt has filled gold; zero is accepted.
  if (a.size() != 1 || !ReadInt(a[0], gold) || gold < 0) return stage::DriverReply::failure("usage: blocks-gold N");
  ns_common::MyUserHelper::getInstance()->setTotalUserGold(gold);
  return stage::DriverReply::success();
}

}  // namespace

void RegisterBlocksDriverCommands() {
  stage::Driver::addCommand("blocks-gold", Gold);
  stage::Driver::addCommand("blocks-open", Open);
  stage::Driver::addCommand("blocks-state", State);
  stage::Driver::addCommand("blocks-save", Save);
}

}  // namespace freeblock
