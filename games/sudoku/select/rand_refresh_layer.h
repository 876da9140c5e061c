#pragma once
// The question before a random puzzle that was started is thrown away for a new one.
#include <functional>

#include "games/sudoku/dialogs/sudoku_dialog.h"

namespace shudu {

inline constexpr const char* g_pRandRefreshLayer = "RandRefreshLayer";

class CRandRefreshLayer : public CSudokuDialog {
 public:
  // onConfirm runs when the player asks for the new puzzle.
  static CRandRefreshLayer* create(std::function<void()> onConfirm);
  bool init(std::function<void()> onConfirm);

  void HandleItem(int tag) override;

  static constexpr int kTagConfirm = 0;
  static constexpr int kTagCancel = 1;

 private:
  std::function<void()> onConfirm_;
};

}  // namespace shudu
