#include "games/plusone/plusone_game.h"

#include <string>
#include <vector>

#include "framework/file_rd.h"
#include "games/plusone/dialogs/over_scene.h"
#include "games/plusone/game/addone_layer.h"
#include "games/plusone/game/addone_scene.h"
#include "games/plusone/rules/save_file.h"
#include "shell/scene_registry.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "util/pub_string.h"

namespace plusone {

namespace {

using Args = std::vector<std::string>;
using stage::DriverReply;

bool ReadInt(const std::string& text, int& out) { return PUB_atoi(text.c_str(), out) == 0; }

DriverReply Open() {
  ClickMeAddOneScene* scene = ClickMeAddOneScene::createScene();
  if (!scene) return DriverReply::failure("the game cannot be opened");
  stage::Director::instance().replaceScene(scene);
  return DriverReply::success();
}

// plusone-open: the game as the start menu opens it (resuming the saved game, if any).
DriverReply OpenGame(const Args& a, const std::string&) {
  if (!a.empty()) return DriverReply::failure("usage: plusone-open");
  return Open();
}

// plusone-board TEXT SCORE: saves that board text and score as the game in progress (as it is,
// checked only by the game when it reads it back), then opens the game.
DriverReply OpenBoard(const Args& a, const std::string&) {
  int score = 0;
  if (a.size() != 2 || !ReadInt(a[1], score)) return DriverReply::failure("usage: plusone-board TEXT SCORE");
  SaveData save;
  save.position = a[0];
  save.score = score;
  const std::string text = EncodeSave(save);
  CFileRD file(kSaveFileName);
  if (!file.Write(text.data(), int(text.size()))) return DriverReply::failure("the save cannot be written");
  return Open();
}

// plusone-next N...: the numbers the next new blocks take, in order (the random source after them).
DriverReply QueueNumbers(const Args& a, const std::string&) {
  if (a.empty()) return DriverReply::failure("usage: plusone-next N [N ...]");
  std::vector<int> numbers;
  for (const std::string& s : a) {
    int n = 0;
    if (!ReadInt(s, n) || n < 1) return DriverReply::failure("numbers are 1 and up");
    numbers.push_back(n);
  }
  ClickMeAddOneLayer::numbers().clear();
  for (int n : numbers) ClickMeAddOneLayer::numbers().queue(n);
  return DriverReply::success();
}

// plusone-result SCORE: a game ends with that score (its gold and rankings are recorded) and its
// result screen shows over the game.
DriverReply OpenResult(const Args& a, const std::string&) {
  int score = 0;
  if (a.size() != 1 || !ReadInt(a[0], score) || score < 0) return DriverReply::failure("usage: plusone-result SCORE");
  stage::Scene* running = stage::Director::instance().runningScene();
  auto* game = dynamic_cast<ClickMeAddOneScene*>(running);
  if (!game) return DriverReply::failure("the game is not open (plusone-open first)");
  N2048_OverScene* over = N2048_OverScene::create(RecordGameResult(score));
  if (!over) return DriverReply::failure("the result screen cannot be made");
  over->setCallbackFunc([layer = game->layer()] { layer->restartAfterGameOver(); });
  game->addChild(over, 300);
  return DriverReply::success();
}

// plusone-state: the rules' game: board (cells as in the board text, row by row from the bottom,
// 0 for empty), lives, score, best, the game state and whether taps are taken.
DriverReply State(const Args& a, const std::string&) {
  if (!a.empty()) return DriverReply::failure("usage: plusone-state");
  auto* game = dynamic_cast<ClickMeAddOneScene*>(stage::Director::instance().runningScene());
  if (!game || !game->layer()) return DriverReply::failure("the game is not open (plusone-open first)");
  const ClickMeAddOneLayer& layer = *game->layer();
  const GameState& state = layer.state();
  std::string board;
  for (int i = 0; i < kCells; ++i)
    board += (i ? "," : "") + std::to_string(state.board.at(i % kColumns, i / kColumns));
  return DriverReply::success(PUB_strformat(
      "{\"state\":{\"board\":[%s],\"lives\":%d,\"score\":%d,\"best\":%d,\"game\":%d,\"touch\":%s}}",
      board.c_str(), state.board.lives(), state.score.score, state.score.best, layer.gameState(),
      layer.touchEnabled() ? "true" : "false"));
}

}  // namespace

void RegisterPlusOne() {
  shell::registerSceneFactory(shell::scenes::kPlusOne, [] { return ClickMeAddOneScene::createScene(); });
  stage::Driver::addCommand("plusone-open", OpenGame);
  stage::Driver::addCommand("plusone-board", OpenBoard);
  stage::Driver::addCommand("plusone-next", QueueNumbers);
  stage::Driver::addCommand("plusone-result", OpenResult);
  stage::Driver::addCommand("plusone-state", State);
}

}  // namespace plusone
