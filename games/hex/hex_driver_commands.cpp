/*
 * Text commands for the driver that switch screens and describe the running pass as JSON. The
 * opening commands check their arguments first, then store the chosen level and pass under the
 * keys and replace the running scene. The state command changes nothing: it reads the layer's
 * getters and works out positions with the same rules that dragging uses, so a script can take a
 * part's drag from the reply and play it. Levels and passes count from 1 in the arguments and from
 * 0 in the store and the rules.
 */
#include "games/hex/hex_driver_commands.h"

#include <sstream>

#include "games/hex/common/pjlbx_common.h"
#include "games/hex/game/pjlbx_game_layer.h"
#include "games/hex/game/pjlbx_game_scene.h"
#include "games/hex/rules/drag_drop.h"
#include "games/hex/rules/hex_keys.h"
#include "games/hex/rules/progress.h"
#include "games/hex/select/choose_level_scene.h"
#include "games/hex/select/choose_pass_scene.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "util/pub_string.h"

namespace pjlbx {
namespace {

using Args = std::vector<std::string>;

// True only when PUB_atoi returns 0, which is taken here as success.
bool readInt(const std::string& text, int& out) { return PUB_atoi(text.c_str(), out) == 0; }

stage::DriverReply openLevels(const Args&, const std::string&) {
  stage::Director::instance().replaceScene(ChooseLevelScene::create());
  return stage::DriverReply::success();
}

stage::DriverReply openPasses(const Args& a, const std::string&) {
  int level = 0;
  // The tests run left to right, so a[0] is read only once the count is known to be 1.
  if (a.size() != 1 || !readInt(a[0], level) || level < 1 || level > kDifficulties)
    return stage::DriverReply::failure("usage: hex-passes LEVEL (1..4)");
  stage::KeyValueStore::instance().setInt(keys::kChooseLevel, level - 1);
  stage::Director::instance().replaceScene(ChoosePassScene::create());
  return stage::DriverReply::success();
}

stage::DriverReply openPassCommand(const Args& a, const std::string&) {
  int level = 0, pass = 0;
  // The level's range is tested before passCountOf(level - 1), so that call never gets a level
  // outside the difficulties.
  if (a.size() != 2 || !readInt(a[0], level) || !readInt(a[1], pass) || level < 1 || level > kDifficulties ||
      pass < 1 || pass > passCountOf(level - 1))
    return stage::DriverReply::failure("usage: hex-pass LEVEL PASS");
  auto& kv = stage::KeyValueStore::instance();
  // Both choices are stored before the scene is made, and they stay stored if making it fails. For
  // "hex-pass 2 5" the store gets 1 and 4.
  kv.setInt(keys::kChooseLevel, level - 1);
  kv.setInt(keys::kChoosePass, pass - 1);
  PjlbxGameScene* scene = PjlbxGameScene::createSceneWithTmx(passFilePath(level - 1, pass - 1));
  if (!scene) {
    // A pass that cannot be played still changes the screen: the pass selection opens, and the
    // command reports failure.
    stage::Director::instance().replaceScene(ChoosePassScene::create());
    return stage::DriverReply::failure("the pass file cannot be played");
  }
  stage::Director::instance().replaceScene(scene);
  return stage::DriverReply::success();
}

void point(std::ostringstream& o, Point p) { o << "[" << p.x << "," << p.y << "]"; }

// Writes one inner array for each column, so a reader indexes the result as [column][row]. The
// cast to int makes small integer cells print as numbers, since a stream writes an int8_t as a
// character.
template <class G>
void grid(std::ostringstream& o, const G& g) {
  o << "[";
  for (int c = 0; c < G::kCols; ++c) {
    o << (c ? ",[" : "[");
    for (int r = 0; r < G::kRows; ++r) o << (r ? "," : "") << int(g.v[c][r]);
    o << "]";
  }
  o << "]";
}

stage::DriverReply state(const Args&, const std::string&) {
  // The cast gives null when another kind of scene is running, and that ends in the same failure
  // as a scene without its layer.
  auto* scene = dynamic_cast<PjlbxGameScene*>(stage::Director::instance().runningScene());
  PjlbxGameLayer* layer = scene ? scene->gameLayer() : nullptr;
  if (!layer) return stage::DriverReply::failure("no hex tangram pass is running");
  const PassData& p = layer->pass();
  std::ostringstream o;
  o << "{\"boardOrigin\":";
  point(o, layer->boardOrigin());
  o << ",\"trayOrigin\":";
  point(o, layer->trayOrigin());
  o << ",\"board\":";
  grid(o, p.board);
  o << ",\"solution\":";
  grid(o, p.solution);
  o << ",\"held\":" << layer->heldPart() << ",\"hintPart\":" << layer->hintPart()
    << ",\"guide\":" << (layer->guideMode() ? "true" : "false") << ",\"guideStep\":" << layer->guideStep()
    << ",\"gameOver\":" << (layer->isGameOver() ? "true" : "false") << ",\"elapsed\":" << layer->elapsedNow()
    << ",\"clockRunning\":" << (layer->timerRunning() ? "true" : "false")
    << ",\"visibleHints\":" << layer->visibleHintImages() << ",\"parts\":[";
  // The comma depends on this flag and not on the id, because ids with no tray cells are skipped
  // and the first part written may not be kFirstPart.
  bool first = true;
  for (int id = kFirstPart; id < kIdCount; ++id) {
    const std::vector<Cell> tray = cellsOf(p.tray, id);
    if (tray.empty()) continue;
    const std::vector<Cell> solution = cellsOf(p.solution, id);
    o << (first ? "" : ",") << "{\"id\":" << id << ",\"placed\":" << (layer->placed(id) ? "true" : "false")
      << ",\"hinted\":" << (layer->hinted(id) ? "true" : "false") << ",\"tray\":[";
    first = false;
    for (size_t i = 0; i < tray.size(); ++i) {
      o << (i ? "," : "");
      point(o, trayCellPosition(layer->trayOrigin(), tray[i].c, tray[i].r));
    }
    o << "],\"solution\":[";
    for (size_t i = 0; i < solution.size(); ++i) {
      o << (i ? "," : "");
      point(o, boardCellPosition(layer->boardOrigin(), solution[i].c, solution[i].r));
    }
    // A drag from the first tray cell that lays the part on its solution cells: the lifted
    // image of that cell must end on the first solution cell.
    o << "],\"drag\":";
    // tray[0] exists because empty parts were skipped above. The point is the cell's place in the
    // tray, even if the part now lies on the board.
    const Point from = trayCellPosition(layer->trayOrigin(), tray[0].c, tray[0].r);
    // No drag can be given when the part's tray and solution cell counts differ; the reply then
    // holds null, so a reader must allow for it. Otherwise the four numbers are start x, start y,
    // end x and end y.
    if (const std::optional<Point> to =
            dragEndOnSolution(p.tray, p.solution, id, layer->trayOrigin(), layer->boardOrigin(), from)) {
      o << "[" << from.x << "," << from.y << "," << to->x << "," << to->y << "]";
    } else {
      o << "null";
    }
    o << "}";
  }
  o << "]}";
  return stage::DriverReply::success(o.str());
}

}  // namespace

void RegisterHexDriverCommands() {
  stage::Driver::addCommand("hex-levels", openLevels);
  stage::Driver::addCommand("hex-passes", openPasses);
  stage::Driver::addCommand("hex-pass", openPassCommand);
  stage::Driver::addCommand("hex-state", state);
}

}  // namespace pjlbx
