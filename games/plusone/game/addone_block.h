#pragma once
// One numbered block of the board: the picture "click+1/<number>.png" at scale 0.8, half
// transparent while the change item has it selected.
#include <string>

#include "stage/sprite.h"

namespace plusone {

class ClickMeAddOneBlock : public stage::Sprite {
 public:
  static ClickMeAddOneBlock* create(int number);
  bool init(int number);

  int number() const { return number_; }
  void setNumber(int number);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);

  static std::string pictureFor(int number);
  static constexpr float kScale = 0.8f;

 private:
  int number_ = 1;
  bool selected_ = false;
};

}  // namespace plusone
