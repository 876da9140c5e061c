/*
 * Implements text commands that open screens, describe the running game or change its hand. Each
 * handler checks its arguments first and answers with a failure reply before anything is changed.
 * State and SetHand both reach the game through RunningGame, so they depend on the director's
 * current scene.
 */
#include "games/arithmetic/frame/driver_commands.h"

#include <string>
#include <vector>

#include "games/arithmetic/frame/susuan_frame.h"
#include "games/arithmetic/panels/level_scene.h"
#include "games/arithmetic/play/game_scenes.h"
#include "games/arithmetic/play/play_layer.h"
#include "games/arithmetic/play/twenty_four_layer.h"
#include "games/arithmetic/rules/modes.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "util/pub_string.h"

namespace susuan {

namespace {

using Args = std::vector<std::string>;

bool ReadInt(const std::string& text, int& out) { return PUB_atoi(text.c_str(), out) == 0; }

// The screens are opened as from the start menu, which sets the play type first.
void AsFromTheMenu() {
  // A type already chosen is kept; only 0 becomes 1, which gives PlayTypeName a name instead of an
  // empty text.
  if (g_isPlayMode == 0) g_isPlayMode = 1;
}

CSusuanPlayLayer* RunningGame() {
  // The cast yields null when another kind of scene runs, so callers must test the result.
  auto* scene = dynamic_cast<CSusuanGameScene*>(stage::Director::instance().runningScene());
  return scene ? scene->playLayer() : nullptr;
}

stage::DriverReply OpenLevels(const Args& a, const std::string&) {
  if (!a.empty()) return stage::DriverReply::failure("usage: arithmetic-levels");
  AsFromTheMenu();
  stage::Director::instance().replaceScene(CSusuanLevelScene::create());
  return stage::DriverReply::success();
}

stage::DriverReply OpenGame(const Args& a, const std::string&) {
  int mode = 0;
  // The size is tested first, so a[0] is read only when it exists.
  if (a.size() != 1 || !ReadInt(a[0], mode) || !IsValidMode(mode))
    return stage::DriverReply::failure("usage: arithmetic-play MODE (1 to 10)");
  AsFromTheMenu();
  // The two create calls return unrelated pointer types, so one is cast to give the conditional a
  // common type.
  stage::Scene* scene = IsQuizMode(mode) ? static_cast<stage::Scene*>(CSusuanASMDScene::create(mode))
                                         : CSusuanTwentyFourScene::create(mode);
  if (!scene) return stage::DriverReply::failure("the game cannot be opened");
  // This goes to the director directly and not through ChangeScene, so there is no fade.
  stage::Director::instance().replaceScene(scene);
  return stage::DriverReply::success();
}

stage::DriverReply State(const Args&, const std::string&) {
  CSusuanPlayLayer* game = RunningGame();
  if (!game) return stage::DriverReply::failure("no quick-arithmetic game is running");
  return stage::DriverReply::success("{\"state\":{" + game->describeState() + "}}");
}

stage::DriverReply SetHand(const Args& a, const std::string&) {
  // A null from RunningGame stays null through the cast, so no game and a quiz game get the same
  // reply.
  auto* game = dynamic_cast<CSusuanTwentyFourLayer*>(RunningGame());
  Hand hand{};
  if (!game || a.size() != 4) return stage::DriverReply::failure("usage: arithmetic-hand A B C D (in a 24 game)");
  // All four numbers are read before setHand is called, so a bad one leaves the current hand as it
  // was.
  for (int i = 0; i < 4; ++i)
    if (!ReadInt(a[i], hand[i])) return stage::DriverReply::failure("not a number: " + a[i]);
  if (!game->setHand(hand)) return stage::DriverReply::failure("that hand cannot be played now");
  return stage::DriverReply::success();
}

}  // namespace

void RegisterArithmeticDriverCommands() {
  stage::Driver::addCommand("arithmetic-levels", OpenLevels);
  stage::Driver::addCommand("arithmetic-play", OpenGame);
  stage::Driver::addCommand("arithmetic-state", State);
  stage::Driver::addCommand("arithmetic-hand", SetHand);
}

}  // namespace susuan
