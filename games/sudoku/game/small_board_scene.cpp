/*
 * Builds the 4x4 and 6x6 boards from one set of templates, where the BoardMode constant alone
 * decides cell size, picture folder and titles. The scene's MakeLayer overrides create the layer
 * of the same BoardMode and hand it back as a CNormalMainLayer. The layer's overrides then supply
 * only what differs by size, through helpers inherited from that base.
 */
#include "games/sudoku/game/small_board_scene.h"

#include <string>

#include "games/sudoku/board/didit_layout.h"
#include "games/sudoku/rules/level_solved.h"
#include "stage/ref.h"

namespace shudu {

namespace {
// The pictures of a size: "Main/g4/…" and "Main/g6/…", and the titles.
struct SmallBoardLook {
  // Ends with a slash, because file names are appended to it directly.
  const char* folder;
  const char* title;
  const char* randomTitle;
};
// Every mode but kMode4 gets the 6x6 look; the static_assert in the layer class keeps other modes
// out.
constexpr SmallBoardLook LookOf(int mode) {
  return mode == kMode4 ? SmallBoardLook{"Main/g4/", "Main/SiGong.png", "Main/SiGongRand.png"}
                        : SmallBoardLook{"Main/g6/", "Main/LiuGong.png", "Main/LiuGongRand.png"};
}
}  // namespace

template <int BoardMode>
CSmallBoardLayer<BoardMode>* CSmallBoardLayer<BoardMode>::create() {
  return stage::makeAutoreleased<CSmallBoardLayer>();
}
template <int BoardMode>
CSmallBoardLayer<BoardMode>* CSmallBoardLayer<BoardMode>::create(const HurdleList& level, const HurdleList& answer) {
  return stage::makeAutoreleased<CSmallBoardLayer>(level, answer);
}
template <int BoardMode>
CSmallBoardLayer<BoardMode>* CSmallBoardLayer<BoardMode>::create(const ShuDuData_V1* save) {
  return stage::makeAutoreleased<CSmallBoardLayer>(save);
}

template <int BoardMode>
CDiditLayout* CSmallBoardLayer<BoardMode>::CreateCell() const {
  return CreateCellWidget(BoardSizeOf(BoardMode));
}

template <int BoardMode>
void CSmallBoardLayer<BoardMode>::CreateNumberBtn() {
  CreateSmallBoardPanel();
}

template <int BoardMode>
void CSmallBoardLayer<BoardMode>::CreateRowColSprite() {
  // A std::string, so that + joins the parts: for kMode4 the row bar is "Main/g4/row.png".
  const std::string folder = LookOf(BoardMode).folder;
  SetBars(stage::Sprite::create(folder + "row.png"), stage::Sprite::create(folder + "col.png"));
}

template <int BoardMode>
void CSmallBoardLayer<BoardMode>::CreateTitleImgview() {
  if (this->hurdleType_ == kRandomPuzzle)
    AddTitle(LookOf(BoardMode).randomTitle, 360);
  else
    AddTitle(LookOf(BoardMode).title, 300);
}

template <int BoardMode>
void CSmallBoardLayer<BoardMode>::CreateGuanKaImgView() {
  if (this->hurdleType_ != kRandomPuzzle) AddLevelNumber();
}

template <int BoardMode>
CSmallBoardScene<BoardMode>* CSmallBoardScene<BoardMode>::create() {
  // Static functions are not virtual: without its own create, this class would inherit the one
  // that returns a plain CNormalMainScene.
  return stage::makeAutoreleased<CSmallBoardScene>();
}
template <int BoardMode>
CSmallBoardScene<BoardMode>* CSmallBoardScene<BoardMode>::create(const HurdleList& level, const HurdleList& answer) {
  return stage::makeAutoreleased<CSmallBoardScene>(level, answer);
}
template <int BoardMode>
CSmallBoardScene<BoardMode>* CSmallBoardScene<BoardMode>::create(const ShuDuData_V1* save) {
  return stage::makeAutoreleased<CSmallBoardScene>(save);
}

template <int BoardMode>
CNormalMainLayer* CSmallBoardScene<BoardMode>::MakeLayer() {
  return CSmallBoardLayer<BoardMode>::create();
}
template <int BoardMode>
CNormalMainLayer* CSmallBoardScene<BoardMode>::MakeLayer(const HurdleList& level, const HurdleList& answer) {
  return CSmallBoardLayer<BoardMode>::create(level, answer);
}
template <int BoardMode>
CNormalMainLayer* CSmallBoardScene<BoardMode>::MakeLayer(const ShuDuData_V1* save) {
  return CSmallBoardLayer<BoardMode>::create(save);
}

// The template bodies are in this source file, so other files can link only to the modes
// instantiated here.
template class CSmallBoardLayer<kMode4>;
template class CSmallBoardLayer<kMode6>;
template class CSmallBoardScene<kMode4>;
template class CSmallBoardScene<kMode6>;

}  // namespace shudu
