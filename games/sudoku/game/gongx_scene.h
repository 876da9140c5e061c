#pragma once
// The diagonal 9x9 board (X): solved only when both diagonals hold every digit too.
#include "games/sudoku/game/normal_main_layer.h"
#include "games/sudoku/game/normal_main_scene.h"

namespace shudu {

class CGongXLayer : public CNormalMainLayer {
 public:
  static CGongXLayer* create();
  int LayerMode() const override { return 3; }
  bool IsSuccess() const override;
  std::string DataName() const override;
  // Both diagonals each hold the digits 1..9, one per cell.
  bool IsXRight() const;

 protected:
  void CreateTitleImgview() override;
};

class CGongXScene : public CNormalMainScene {
 public:
  static CGongXScene* create();

 protected:
  CNormalMainLayer* MakeLayer() override;
};

}  // namespace shudu
