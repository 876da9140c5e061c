#pragma once
// The pause dialog of a Sudoku game: continue, help, the conflict-check switch, and the ways out
// (level list, restart, start menu).
#include <functional>

#include "games/sudoku/dialogs/sudoku_dialog.h"

namespace shudu {

inline constexpr const char* g_pPauseLayer = "PauseLayer";

class CPauseLayer : public CSudokuDialog {
 public:
  // callback gets the tag of the button that closed the dialog (continue or help).
  static CPauseLayer* create(std::function<void(int)> callback);
  bool init(std::function<void(int)> callback);

  // What a released button does.
  void HandleItem(int tag) override;

  static constexpr int kTagHome = 1;
  static constexpr int kTagContinue = 2;
  static constexpr int kTagLevelList = 3;
  static constexpr int kTagReplay = 5;
  static constexpr int kTagCheckErr = 12;
  static constexpr int kTagHelp = 21;

 private:
  void showCheckErr();
  std::function<void(int)> callback_;
};

}  // namespace shudu
