/*
 * Supplies the 4x4 layer and the scene that carries it. The layer overrides the hooks that the
 * shared set-up calls for cells, bars, title, level number and panel. The scene's MakeLayer
 * overloads pick the layer factory with the same arguments: none for a numbered level, two lists
 * for a new random puzzle, a save for a continued one.
 */
#include "games/sudoku/game/gong4_scene.h"

#include "games/sudoku/rules/level_solved.h"
#include "stage/ref.h"

namespace shudu {

CGong4Layer* CGong4Layer::create() { return stage::makeAutoreleased<CGong4Layer>(); }
CGong4Layer* CGong4Layer::create(const HurdleList& level, const HurdleList& answer) {
  return stage::makeAutoreleased<CGong4Layer>(level, answer);
}
CGong4Layer* CGong4Layer::create(const ShuDuData_V1* save) {
  return stage::makeAutoreleased<CGong4Layer>(save);
}

CDiditLayout* CGong4Layer::CreateCell() const { return CGong4DiditLayout::create(); }

void CGong4Layer::CreateNumberBtn() { CreateSmallBoardPanel(); }

void CGong4Layer::CreateRowColSprite() {
  SetBars(stage::Sprite::create("Main/g4/row.png"), stage::Sprite::create("Main/g4/col.png"));
}

void CGong4Layer::CreateTitleImgview() {
  // The inherited init functions set hurdleType_ before calling this, so the choice of picture can
  // rely on it.
  if (hurdleType_ == kRandomPuzzle)
    AddTitle("Main/SiGongRand.png", 360);
  else
    AddTitle("Main/SiGong.png", 300);
}

void CGong4Layer::CreateGuanKaImgView() {
  // A random puzzle carries kRandomLevel instead of a numbered level, so no number is drawn.
  if (hurdleType_ != kRandomPuzzle) AddLevelNumber();
}

CGong4Scene* CGong4Scene::create() { return stage::makeAutoreleased<CGong4Scene>(); }
CGong4Scene* CGong4Scene::create(const HurdleList& level, const HurdleList& answer) {
  return stage::makeAutoreleased<CGong4Scene>(level, answer);
}
CGong4Scene* CGong4Scene::create(const ShuDuData_V1* save) {
  return stage::makeAutoreleased<CGong4Scene>(save);
}

CNormalMainLayer* CGong4Scene::MakeLayer() { return CGong4Layer::create(); }
CNormalMainLayer* CGong4Scene::MakeLayer(const HurdleList& level, const HurdleList& answer) {
  return CGong4Layer::create(level, answer);
}
CNormalMainLayer* CGong4Scene::MakeLayer(const ShuDuData_V1* save) {
  return CGong4Layer::create(save);
}

}  // namespace shudu
