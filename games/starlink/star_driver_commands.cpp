/*
 * Lets the driver open star link screens, set the gold and read a running pass as JSON. Handlers
 * that take arguments check them first and answer with the usage text before changing anything.
 * The opening commands write the flags and choices their screen needs to the store and then
 * replace the scene, while the reading commands look for the game layer in the running scene and
 * fail without one. Levels and passes count from 1 in commands and replies but from 0 in the
 * store.
 */
#include "games/starlink/star_driver_commands.h"

#include <sstream>

#include "framework/my_user_helper.h"
#include "games/starlink/common/star_common.h"
#include "games/starlink/game/star_link_game_layer.h"
#include "games/starlink/game/star_link_game_scene.h"
#include "games/starlink/rules/star_progress.h"
#include "games/starlink/select/star_choose_level_scene.h"
#include "games/starlink/select/star_choose_pass_scene.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "stage/scene.h"
#include "util/pub_string.h"

namespace starlink {
namespace {

using Args = std::vector<std::string>;

// PUB_atoi reports success as 0, so this turns it into true; the handlers answer a false with
// their usage text.
bool ReadInt(const std::string& text, int& out) { return PUB_atoi(text.c_str(), out) == 0; }

void Show(stage::Scene* scene) { stage::Director::instance().replaceScene(scene); }

stage::DriverReply OpenLevels(const Args&, const std::string&) {
  Show(StarLinkChooseLevelScene::create());
  return stage::DriverReply::success();
}

stage::DriverReply OpenPasses(const Args& a, const std::string&) {
  int level = 0;
  // The argument count is tested first, since a[0] may be read only when it exists. Level 5 passes
  // the check and is stored as 4.
  if (a.size() != 1 || !ReadInt(a[0], level) || level < 1 || level > kDifficultyCount)
    return stage::DriverReply::failure("usage: starlink-passes LEVEL (1..5)");
  Store().SetInt(keys::kChooseLevel, level - 1);
  Show(StarLinkChoosePassScene::create());
  return stage::DriverReply::success();
}

stage::DriverReply OpenPass(const Args& a, const std::string&) {
  int level = 0, pass = 0;
  if (a.size() != 2 || !ReadInt(a[0], level) || !ReadInt(a[1], pass) || level < 1 || level > kDifficultyCount ||
      pass < 1)
    return stage::DriverReply::failure("usage: starlink-pass LEVEL PASS (both from 1)");
  StarMap map;
  // The map is tried before any key is written, so a pass that cannot be played leaves the store
  // and the current screen unchanged.
  if (!LoadPassMap(level - 1, pass - 1, map)) return stage::DriverReply::failure("the pass map cannot be played");
  // An earlier tutorial may have left this flag set, and the game would then open with it still
  // on. The last-played keys are not written here, unlike in choosePass.
  Store().SetBool(keys::kIsGuide, false);
  Store().SetInt(keys::kChooseLevel, level - 1);
  Store().SetInt(keys::kChoosePass, pass - 1);
  Show(StarLinkGameScene::createScene());
  return stage::DriverReply::success();
}

stage::DriverReply OpenTutorial(const Args&, const std::string&) {
  // Only the flag is set; the chosen level and pass keep their stored values.
  Store().SetBool(keys::kIsGuide, true);
  Show(StarLinkGameScene::createScene());
  return stage::DriverReply::success();
}

// Gives null when no scene runs, when the scene has no child of that name, or when that child is
// of another type. Callers must check before use.
StarLinkGameLayer* RunningLayer() {
  stage::Scene* scene = stage::Director::instance().runningScene();
  return scene ? dynamic_cast<StarLinkGameLayer*>(scene->childByName(kGameLayerName)) : nullptr;
}

// Writes the JSON by hand. Level and pass get 1 added, so they can be given back to starlink-pass
// as they stand; cell coordinates stay counted from 0.
stage::DriverReply State(const Args&, const std::string&) {
  StarLinkGameLayer* layer = RunningLayer();
  if (!layer) return stage::DriverReply::failure("no star link pass is running");
  const StarBoard& b = layer->board();
  const int n = b.Size();
  std::ostringstream o;
  o << "{\"level\":" << layer->level() + 1 << ",\"pass\":" << layer->pass() + 1 << ",\"n\":" << n
    << ",\"loaded\":" << (layer->loaded() ? "true" : "false") << ",\"guide\":" << (layer->guideMode() ? "true" : "false")
    << ",\"guideStep\":" << layer->guideStep() << ",\"over\":" << (layer->isOver() ? "true" : "false")
    << ",\"hintRunning\":" << (layer->hintRunning() ? "true" : "false")
    << ",\"clockRunning\":" << (layer->clockRunning() ? "true" : "false") << ",\"elapsed\":" << layer->elapsed()
    << ",\"linked\":" << b.LinkedCount() << ",\"colours\":" << b.ColourCount() << ",\"coverage\":" << b.Coverage()
    << ",\"won\":" << (b.Won() ? "true" : "false") << ",\"hints\":" << HintsOwned(Store())
    << ",\"gold\":" << ns_common::MyUserHelper::getInstance()->getTotalUserGold() << ",\"cells\":[";
  // Rows from y = 0 upward, x fastest.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) o << (x || y ? "," : "") << b.Value(x, y);
  // Uses the same flat order as cells, so cell (x, y) is entry y * n + x in both lists: on a board
  // of 5, x 2 and y 1 give entry 7. Only the very first entry goes without a comma.
  o << "],\"solution\":[";
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) o << (x || y ? "," : "") << b.SolutionAt(x, y);
  o << "],\"roads\":[";
  // Colours that are not present are written too, with present false, so the position in the list
  // is the colour's number.
  for (int c = 0; c < kMaxColours; ++c) {
    const auto& col = b.Colour(c);
    o << (c ? "," : "") << "{\"present\":" << (col.present ? "true" : "false")
      << ",\"finished\":" << (col.finished ? "true" : "false") << ",\"hinted\":" << (col.hinted ? "true" : "false")
      << ",\"right\":" << (col.rightMarked ? "true" : "false") << ",\"steps\":[";
    // Each step is an [x,y] pair in the order of the road; an empty road gives an empty list.
    for (size_t i = 0; i < col.road.size(); ++i) o << (i ? "," : "") << "[" << col.road[i].x << "," << col.road[i].y << "]";
    o << "],\"solutionSteps\":[";
    for (size_t i = 0; i < col.solution.size(); ++i)
      o << (i ? "," : "") << "[" << col.solution[i].x << "," << col.solution[i].y << "]";
    o << "]}";
  }
  o << "]}";
  return stage::DriverReply::success(o.str());
}

stage::DriverReply CellCentre(const Args& a, const std::string&) {
  StarLinkGameLayer* layer = RunningLayer();
  int x = 0, y = 0;
  if (!layer || a.size() != 2 || !ReadInt(a[0], x) || !ReadInt(a[1], y))
    return stage::DriverReply::failure("usage: starlink-cell X Y, with a pass running");
  // X and Y go to the geometry as given, counted from 0 like the cells in the state report, with
  // no 1 taken off as for levels and passes.
  const BoardGeometry& g = layer->geometry();
  std::ostringstream o;
  o << "{\"x\":" << g.CentreX(x) << ",\"y\":" << g.CentreY(y) << "}";
  return stage::DriverReply::success(o.str());
}

stage::DriverReply Gold(const Args& a, const std::string&) {
  int gold = 0;
  if (a.size() != 1 || !ReadInt(a[0], gold) || gold < 0) return stage::DriverReply::failure("usage: starlink-gold N");
  auto* profile = ns_common::MyUserHelper::getInstance();
  // The profile takes a change, not a total, so the difference is passed: from 30 to a wanted 100
  // it is 70, and from 30 to 10 it is -20.
  profile->changeUserGold(gold - profile->getTotalUserGold());
  // A running pass shows the gold too and must be told to redraw it; on other screens there is
  // nothing to refresh.
  if (StarLinkGameLayer* layer = RunningLayer()) layer->refreshGoldNum();
  return stage::DriverReply::success();
}

}  // namespace

// The usage texts above repeat these command names, so a renamed command needs both places
// changed.
void RegisterStarLinkDriverCommands() {
  stage::Driver::addCommand("starlink-levels", OpenLevels);
  stage::Driver::addCommand("starlink-passes", OpenPasses);
  stage::Driver::addCommand("starlink-pass", OpenPass);
  stage::Driver::addCommand("starlink-tutorial", OpenTutorial);
  stage::Driver::addCommand("starlink-state", State);
  stage::Driver::addCommand("starlink-cell", CellCentre);
  stage::Driver::addCommand("starlink-gold", Gold);
}

}  // namespace starlink
