/*
 * Adds the P rule to the ordinary 9x9 game: a board counts as solved only when both the base test
 * and the P test pass.
 */
#include "games/sudoku/game/gongp_scene.h"

#include "games/sudoku/rules/sudoku_modes.h"
#include "stage/ref.h"

namespace shudu {

CGongPLayer* CGongPLayer::create() { return stage::makeAutoreleased<CGongPLayer>(); }

bool CGongPLayer::IsSuccess() const {
  const Board* b = GetBoard();
  // A level that could not be read leaves the layer without a board, which counts as unsolved.
  return b && b->IsBaseSolved() && IsPRight();
}

bool CGongPLayer::IsPRight() const {
  const Board* b = GetBoard();
  return b && b->IsPRight();
}

std::string CGongPLayer::DataName() const { return SaveFileName(kModeP, difficulty_, level_); }

void CGongPLayer::CreateTitleImgview() {
  static const char* const kTitles[] = {"Main/PRumen.png", "Main/PZhong.png", "Main/PDaShi.png"};
  AddTitle(kTitles[difficulty_ >= 0 && difficulty_ <= 2 ? difficulty_ : 0], 280);
}

CGongPScene* CGongPScene::create() { return stage::makeAutoreleased<CGongPScene>(); }

CNormalMainLayer* CGongPScene::MakeLayer() { return CGongPLayer::create(); }

}  // namespace shudu
