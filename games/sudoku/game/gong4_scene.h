#pragma once
// The 4x4 board: 2x2 boxes, its own cell widget and picture set, a panel of five tools over four
// digits, and a random puzzle besides the numbered levels.
#include "games/sudoku/game/normal_main_layer.h"
#include "games/sudoku/game/normal_main_scene.h"

namespace shudu {

class CGong4Layer : public CNormalMainLayer {
 public:
  static CGong4Layer* create();
  static CGong4Layer* create(const HurdleList& level, const HurdleList& answer);
  static CGong4Layer* create(const ShuDuData_V1* save);

  int LayerMode() const override { return 0; }

 protected:
  CDiditLayout* CreateCell() const override;
  void CreateNumberBtn() override;
  void CreateRowColSprite() override;
  void CreateTitleImgview() override;
  void CreateGuanKaImgView() override;
};

class CGong4Scene : public CNormalMainScene {
 public:
  static CGong4Scene* create();
  static CGong4Scene* create(const HurdleList& level, const HurdleList& answer);
  static CGong4Scene* create(const ShuDuData_V1* save);

 protected:
  CNormalMainLayer* MakeLayer() override;
  CNormalMainLayer* MakeLayer(const HurdleList& level, const HurdleList& answer) override;
  CNormalMainLayer* MakeLayer(const ShuDuData_V1* save) override;
};

}  // namespace shudu
