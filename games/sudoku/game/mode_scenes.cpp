/*
 * Maps a mode to the scene that plays it, for numbered levels, new random puzzles and saved ones;
 * a mode without such a scene gives null. A random game is continued by passing what
 * ReadRandomSave returns to ContinueRandomPuzzleScene. A fresh one is generated first and then
 * goes through CreateRandomPuzzleScene.
 */
#include "games/sudoku/game/mode_scenes.h"

#include <string>

#include "framework/file_rd.h"
#include "games/sudoku/game/gongp_scene.h"
#include "games/sudoku/game/gongx_scene.h"
#include "games/sudoku/game/normal_main_scene.h"
#include "games/sudoku/game/small_board_scene.h"
#include "games/sudoku/rules/game_setup.h"
#include "games/sudoku/rules/random_puzzle.h"
#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {

CNormalMainScene* CreateLevelScene(int mode) {
  switch (mode) {
    case kMode4: return CGong4Scene::create();
    case kMode6: return CGong6Scene::create();
    case kMode9: return CNormalMainScene::create();
    case kModeX: return CGongXScene::create();
    case kModeP: return CGongPScene::create();
    default: return nullptr;
  }
}

CNormalMainScene* CreateRandomPuzzleScene(int mode, const HurdleList& level, const HurdleList& answer) {
  switch (mode) {
    case kMode4: return CGong4Scene::create(level, answer);
    case kMode6: return CGong6Scene::create(level, answer);
    default: return nullptr;
  }
}

CNormalMainScene* ContinueRandomPuzzleScene(int mode, const ShuDuData_V1* save) {
  switch (mode) {
    case kMode4: return CGong4Scene::create(save);
    case kMode6: return CGong6Scene::create(save);
    default: return nullptr;
  }
}

std::optional<ShuDuData_V1> ReadRandomSave(int mode) {
  if (!HasRandomPuzzle(mode)) return std::nullopt;
  std::string payload;
  if (!CFileRD(RandomSaveFileName(mode)).Read(payload)) return std::nullopt;
  std::string answer;
  // A missing answer file does not end the attempt here: HasSavedGame gets nullopt in its place
  // and decides.
  const bool hasAnswer = CFileRD(RandomAnswerFileName(mode)).Read(answer);
  if (!HasSavedGame(mode, payload, hasAnswer ? std::optional<std::string_view>(answer) : std::nullopt))
    return std::nullopt;
  return DecodeShuDuData(payload);
}

CNormalMainScene* CreateFreshRandomPuzzleScene(int mode) {
  if (!HasRandomPuzzle(mode)) return nullptr;
  HurdleList puzzle;
  HurdleList answer;
  // The generator takes a size flag, 1 for the 6x6 board and 0 otherwise.
  CreateNewData(mode == kMode6 ? 1 : 0, puzzle, answer);
  CNormalMainScene* scene = CreateRandomPuzzleScene(mode, puzzle, answer);
  // The scene receives the lists by reference, so they are freed after its creation has returned.
  FreeHurdleInfo(puzzle);
  FreeHurdleInfo(answer);
  return scene;
}

}  // namespace shudu
