#pragma once
// The P board: a 9x9 board solved only when its main diagonal and its two 3x3 windows hold every
// digit too.
#include "games/sudoku/game/normal_main_layer.h"
#include "games/sudoku/game/normal_main_scene.h"

namespace shudu {

class CGongPLayer : public CNormalMainLayer {
 public:
  static CGongPLayer* create();
  int LayerMode() const override { return 4; }
  bool IsSuccess() const override;
  std::string DataName() const override;
  // The main diagonal and both windows each hold the digits 1..9, one per cell.
  bool IsPRight() const;

 protected:
  void CreateTitleImgview() override;
};

class CGongPScene : public CNormalMainScene {
 public:
  static CGongPScene* create();

 protected:
  CNormalMainLayer* MakeLayer() override;
};

}  // namespace shudu
