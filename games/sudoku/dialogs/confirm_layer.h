#pragma once
// The question before a Sudoku board starts again: cancel lets the clock run on, confirm runs the
// restart.
#include <functional>

#include "games/sudoku/dialogs/sudoku_dialog.h"

namespace shudu {

inline constexpr const char* g_pConfirmLayer = "ConfirmLayer";

class CConfirmLayer : public CSudokuDialog {
 public:
  // callback runs when the player confirms.
  static CConfirmLayer* create(std::function<void()> callback);
  bool init(std::function<void()> callback);

  void HandleItem(int tag) override;

  stage::Sprite* getSpriteMsg() const { return box(); }

  static constexpr int kTagCancel = 0;
  static constexpr int kTagConfirm = 1;

 private:
  std::function<void()> callback_;
};

}  // namespace shudu
