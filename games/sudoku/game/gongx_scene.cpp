/*
 * Adds the X rule to the ordinary 9x9 game, with its own save name and titles, and asks for both
 * tests before a board counts as solved.
 */
#include "games/sudoku/game/gongx_scene.h"

#include "games/sudoku/rules/sudoku_modes.h"
#include "stage/ref.h"

namespace shudu {

CGongXLayer* CGongXLayer::create() { return stage::makeAutoreleased<CGongXLayer>(); }

bool CGongXLayer::IsSuccess() const {
  const Board* b = GetBoard();
  return b && b->IsBaseSolved() && IsXRight();
}

bool CGongXLayer::IsXRight() const {
  const Board* b = GetBoard();
  return b && b->IsXRight();
}

std::string CGongXLayer::DataName() const { return SaveFileName(kModeX, difficulty_, level_); }

void CGongXLayer::CreateTitleImgview() {
  // Indexed by difficulty 0 to 2; other values fall back to the first picture.
  static const char* const kTitles[] = {"Main/XRumen.png", "Main/XZhong.png", "Main/XDaShi.png"};
  AddTitle(kTitles[difficulty_ >= 0 && difficulty_ <= 2 ? difficulty_ : 0], 280);
}

CGongXScene* CGongXScene::create() { return stage::makeAutoreleased<CGongXScene>(); }

CNormalMainLayer* CGongXScene::MakeLayer() { return CGongXLayer::create(); }

}  // namespace shudu
