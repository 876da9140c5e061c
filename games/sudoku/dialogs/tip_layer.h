#pragma once
// The explanation shown at the first uses of a Sudoku tool (0 undo, 1 redo, 2 flag, 3 clear,
// 4 the write switch), with a tick box "do not show again". Confirming stores the tick and runs
// the tool's own operation, so the first use still acts.
#include <functional>

#include "games/sudoku/dialogs/sudoku_dialog.h"

namespace stage {
class CheckBox;
}

namespace shudu {

inline constexpr const char* g_pTipLayer = "TipLayer";

class CTipLayer : public CSudokuDialog {
 public:
  // n: the tool (0..4); action: run on confirm (may be empty). Null for an unknown tool.
  static CTipLayer* create(int n, std::function<void()> action);
  bool init(int n, std::function<void()> action);

  // True unless the player ticked "do not show again" for tool n.
  static bool needShowTip(int n);

  void HandleItem(int tag) override;
  // The tick box was released: flips between ticked and unticked.
  void toggleCheck();
  bool ticked() const { return ticked_; }

  stage::Sprite* getSpriteBox() const { return box(); }

  static constexpr int kTipCount = 5;
  static constexpr int kTagConfirm = 1;
  static constexpr int kTagCheck = 2;

 private:
  int tip_ = 0;
  bool ticked_ = false;
  std::function<void()> action_;
};

}  // namespace shudu
