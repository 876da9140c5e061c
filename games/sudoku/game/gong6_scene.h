#pragma once
// The 6x6 board: boxes three cells wide and two high, its own cell widget and picture set, a
// panel of five tools over six digits, and a random puzzle besides the numbered levels.
#include "games/sudoku/game/normal_main_layer.h"
#include "games/sudoku/game/normal_main_scene.h"

namespace shudu {

class CGong6Layer : public CNormalMainLayer {
 public:
  static CGong6Layer* create();
  static CGong6Layer* create(const HurdleList& level, const HurdleList& answer);
  static CGong6Layer* create(const ShuDuData_V1* save);

  int LayerMode() const override { return 1; }

 protected:
  CDiditLayout* CreateCell() const override;
  void CreateNumberBtn() override;
  void CreateRowColSprite() override;
  void CreateTitleImgview() override;
  void CreateGuanKaImgView() override;
};

class CGong6Scene : public CNormalMainScene {
 public:
  static CGong6Scene* create();
  static CGong6Scene* create(const HurdleList& level, const HurdleList& answer);
  static CGong6Scene* create(const ShuDuData_V1* save);

 protected:
  CNormalMainLayer* MakeLayer() override;
  CNormalMainLayer* MakeLayer(const HurdleList& level, const HurdleList& answer) override;
  CNormalMainLayer* MakeLayer(const ShuDuData_V1* save) override;
};

}  // namespace shudu
