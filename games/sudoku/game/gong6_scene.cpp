/*
 * Supplies the 6x6 layer and its scene. Cells, bars, titles and panel come from overrides that the
 * base layer calls while it sets itself up. How a game starts is chosen by overload: no arguments
 * open a numbered level, two lists a new random puzzle, and a save continues one.
 */
#include "games/sudoku/game/gong6_scene.h"

#include "games/sudoku/rules/level_solved.h"
#include "stage/ref.h"

namespace shudu {

CGong6Layer* CGong6Layer::create() { return stage::makeAutoreleased<CGong6Layer>(); }
CGong6Layer* CGong6Layer::create(const HurdleList& level, const HurdleList& answer) {
  return stage::makeAutoreleased<CGong6Layer>(level, answer);
}
CGong6Layer* CGong6Layer::create(const ShuDuData_V1* save) {
  return stage::makeAutoreleased<CGong6Layer>(save);
}

CDiditLayout* CGong6Layer::CreateCell() const { return CGong6DiditLayout::create(); }

// The shared small panel takes its digit count from n_, so this board gets the digits 1 to 6 under
// the five tools.
void CGong6Layer::CreateNumberBtn() { CreateSmallBoardPanel(); }

void CGong6Layer::CreateRowColSprite() {
  SetBars(stage::Sprite::create("Main/g6/row.png"), stage::Sprite::create("Main/g6/col.png"));
}

void CGong6Layer::CreateTitleImgview() {
  // Reads hurdleType_, which each init assigns before the title is built.
  if (hurdleType_ == kRandomPuzzle)
    AddTitle("Main/LiuGongRand.png", 360);
  else
    AddTitle("Main/LiuGong.png", 300);
}

void CGong6Layer::CreateGuanKaImgView() {
  if (hurdleType_ != kRandomPuzzle) AddLevelNumber();
}

CGong6Scene* CGong6Scene::create() { return stage::makeAutoreleased<CGong6Scene>(); }
CGong6Scene* CGong6Scene::create(const HurdleList& level, const HurdleList& answer) {
  return stage::makeAutoreleased<CGong6Scene>(level, answer);
}
CGong6Scene* CGong6Scene::create(const ShuDuData_V1* save) {
  return stage::makeAutoreleased<CGong6Scene>(save);
}

CNormalMainLayer* CGong6Scene::MakeLayer() { return CGong6Layer::create(); }
CNormalMainLayer* CGong6Scene::MakeLayer(const HurdleList& level, const HurdleList& answer) {
  return CGong6Layer::create(level, answer);
}
CNormalMainLayer* CGong6Scene::MakeLayer(const ShuDuData_V1* save) {
  return CGong6Layer::create(save);
}

}  // namespace shudu
