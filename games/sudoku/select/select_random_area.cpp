// The random puzzle area of the 4x4 and 6x6 lists: a preview of the saved game or of a freshly
// generated puzzle, a refresh button and the start (or continue) button.
#include <optional>
#include <string>

#include "framework/file_rd.h"
#include "games/sudoku/dialogs/dialog_routes.h"
#include "games/sudoku/game/mode_scenes.h"
#include "games/sudoku/game/normal_main_scene.h"
#include "games/sudoku/rules/board.h"
#include "games/sudoku/rules/game_setup.h"
#include "games/sudoku/rules/random_puzzle.h"
#include "games/sudoku/rules/save_data.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "games/sudoku/select/rand_refresh_layer.h"
#include "games/sudoku/select/random_preview.h"
#include "games/sudoku/select/select_hurdle_layer.h"
#include "stage/director.h"
#include "stage/ui/button.h"
#include "util/log.h"

namespace shudu {

namespace {
constexpr const char* kTag = "sudoku-list";
constexpr float kPreviewY = 660.f;
constexpr float kPreviewScale = 0.7f;
constexpr float kButtonsY = 300.f;
constexpr float kRefreshX = 215.f;
constexpr float kStartX = 505.f;
constexpr int kRandomTagRefresh = 0;
constexpr int kRandomTagStart = 1;
constexpr int kDialogZ = 100;
}  // namespace

// Rebuilds the area from nothing, so it can run again at any time: the old node and cells go
// first, then the board comes from the mode's save or from a new puzzle.
void CSelectHurdleLayer::CreateRandomGrid() {
  RemoveRandomArea();
  FreeRandomCells();
  std::optional<Board> board;
  const std::optional<ShuDuData_V1> saved = ReadRandomSave(mode_);
  if (saved) board = Board::FromSave(mode_, *saved);
  // Taken from the board and not from the save: a save that reads but gives no board counts as
  // none, and both buttons then act as for a new puzzle.
  hasSavedRandom_ = board.has_value();
  if (!hasSavedRandom_) {
    // No game to continue (or one that cannot be read): a new puzzle.
    CreateNewData(mode_ == kMode6 ? 1 : 0, randLevel_, randAnswer_);
    // The preview is made from the same cells that StartRandom hands to the game, so the player
    // gets the puzzle shown.
    board = Board::FromLevel(mode_, randLevel_);
  }

  randomArea_ = stage::Node::create();
  randomArea_->setName(kRandomAreaName);
  addChild(randomArea_, 1);
  if (board) {
    stage::Node* preview = CreateRandomPreview(*board, kPreviewScale);
    preview->setPosition(size().width / 2, kPreviewY);
    randomArea_->addChild(preview);
  } else {
    // Only the preview is left out; the buttons below are still built, so a refresh can try again.
    TLOGW(kTag, "the random puzzle of mode %d could not be shown", mode_);
  }
  auto* refresh = stage::Button::create("SelectHurdleScene/Refresh.png");
  refresh->setAnchor(0.5f, 0.5f);
  refresh->setPosition(kRefreshX, kButtonsY);
  refresh->setTag(kRandomTagRefresh);
  refresh->setName("Refresh");
  refresh->setOnClick([this](stage::Widget*) { HandleRandom(kRandomTagRefresh); });
  randomArea_->addChild(refresh);
  auto* start = stage::Button::create(hasSavedRandom_ ? "SelectHurdleScene/Contine.png"
                                                      : "SelectHurdleScene/KaiShiYouXi.png");
  start->setAnchor(0.5f, 0.5f);
  start->setPosition(kStartX, kButtonsY);
  start->setTag(kRandomTagStart);
  start->setName("Start");
  start->setOnClick([this](stage::Widget*) { HandleRandom(kRandomTagStart); });
  randomArea_->addChild(start);
}

void CSelectHurdleLayer::RemoveRandomArea() {
  if (!randomArea_) return;
  randomArea_->removeFromParent();
  // HandleRandom takes null as "no area", so the pointer must not outlive the node.
  randomArea_ = nullptr;
}

void CSelectHurdleLayer::FreeRandomCells() {
  FreeHurdleInfo(randLevel_);
  FreeHurdleInfo(randAnswer_);
}

void CSelectHurdleLayer::HandleRandom(int tag) {
  if (!randomArea_) return;
  if (tag == kRandomTagRefresh) {
    // Only a saved game is worth a question; a puzzle not yet started is replaced at once.
    if (!hasSavedRandom_) {
      RefreshRandom();
      return;
    }
    // A second press must not stack another question on the open one.
    if (childByName(g_pRandRefreshLayer)) return;
    if (CRandRefreshLayer* ask = CRandRefreshLayer::create([this] { RefreshRandom(); })) addChild(ask, kDialogZ);
  } else if (tag == kRandomTagStart) {
    StartRandom();
  }
}

// The save must be gone before CreateRandomGrid runs, since that reads it first and would bring
// the same game back.
void CSelectHurdleLayer::RefreshRandom() {
  RemoveRandomArea();
  CFileRD::Remove(RandomSaveFileName(mode_));
  CreateRandomGrid();
}

void CSelectHurdleLayer::StartRandom() {
  // A press during a running scene change would otherwise start a second one.
  if (stage::Director::instance().inTransition()) return;
  CNormalMainScene* scene = nullptr;
  if (hasSavedRandom_) {
    // The game shown may have become unreadable since: a new puzzle rather than nothing.
    const std::optional<ShuDuData_V1> saved = ReadRandomSave(mode_);
    // The pointer leads into the local copy, which lives only to the end of this branch.
    scene = saved ? ContinueRandomPuzzleScene(mode_, &*saved) : CreateFreshRandomPuzzleScene(mode_);
  } else if (!randLevel_.empty()) {
    scene = CreateRandomPuzzleScene(mode_, randLevel_, randAnswer_);
    // Freed only now, because the scene is created from these cells.
    FreeRandomCells();
  }
  FadeToScene(scene);
}

}  // namespace shudu
