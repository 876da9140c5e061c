#pragma once
// The small boards, 4x4 (2x2 boxes) and 6x6 (boxes three cells wide and two high): one scene for
// both, told apart by the mode. Each size has its own cell widget and pictures, a panel of five
// tools over its digits, and a random puzzle besides the numbered levels.
#include "games/sudoku/game/normal_main_layer.h"
#include "games/sudoku/game/normal_main_scene.h"
#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {

// BoardMode is kMode4 or kMode6.
template <int BoardMode>
class CSmallBoardLayer : public CNormalMainLayer {
  static_assert(BoardMode == kMode4 || BoardMode == kMode6, "only the small boards");

 public:
  static CSmallBoardLayer* create();
  static CSmallBoardLayer* create(const HurdleList& level, const HurdleList& answer);
  static CSmallBoardLayer* create(const ShuDuData_V1* save);

  int LayerMode() const override { return BoardMode; }

 protected:
  CDiditLayout* CreateCell() const override;
  void CreateNumberBtn() override;
  void CreateRowColSprite() override;
  void CreateTitleImgview() override;
  void CreateGuanKaImgView() override;
};

template <int BoardMode>
class CSmallBoardScene : public CNormalMainScene {
 public:
  static CSmallBoardScene* create();
  static CSmallBoardScene* create(const HurdleList& level, const HurdleList& answer);
  static CSmallBoardScene* create(const ShuDuData_V1* save);

 protected:
  CNormalMainLayer* MakeLayer() override;
  CNormalMainLayer* MakeLayer(const HurdleList& level, const HurdleList& answer) override;
  CNormalMainLayer* MakeLayer(const ShuDuData_V1* save) override;
};

using CGong4Layer = CSmallBoardLayer<kMode4>;
using CGong6Layer = CSmallBoardLayer<kMode6>;
using CGong4Scene = CSmallBoardScene<kMode4>;
using CGong6Scene = CSmallBoardScene<kMode6>;

}  // namespace shudu
