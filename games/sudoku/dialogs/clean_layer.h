#pragma once
// The dialog shown when the last level of a Sudoku difficulty is solved: another board (the start
// menu) or this difficulty again from its first level.
#include <functional>

#include "games/sudoku/dialogs/sudoku_dialog.h"

namespace shudu {

inline constexpr const char* g_pCleanLayer = "CleanLayer";

class CCleanLayer : public CSudokuDialog {
 public:
  // The callback is kept for callers that pass one; the dialog never calls it.
  static CCleanLayer* create(std::function<void()> callback);
  bool init(std::function<void()> callback);

  void HandleItem(int tag) override;

  stage::Sprite* getSpriteMsg() const { return box(); }

  static constexpr int kTagOtherMode = 0;
  static constexpr int kTagAgain = 1;

 private:
  std::function<void()> callback_;
};

}  // namespace shudu
