#pragma once
// The dialog of a solved Sudoku level or random puzzle: the used and the best time, and the ways
// on (level list, replay, next, share).
#include "games/sudoku/dialogs/sudoku_dialog.h"
#include "games/sudoku/rules/level_file.h"

namespace shudu {

inline constexpr const char* g_pSuccessLayerName = "SuccessLayerName";

class CSuccessLayer : public CSudokuDialog {
 public:
  static CSuccessLayer* create(int usedSeconds, int bestSeconds);
  bool init(int usedSeconds, int bestSeconds);

  void HandleItem(int tag) override;

  stage::Sprite* getSpriteBg() const { return box(); }

  // The random puzzle that "next" opens after a solved one (the generator's cell lists).
  static void CreateNewData(int sizeFlag, HurdleList& puzzle, HurdleList& answer);
  static int CalcIndex(int sizeFlag, int x, int y);
  static void FreeHurdleInfo(HurdleList& cells);

  static constexpr int kTagLevelList = 0;
  static constexpr int kTagReplay = 1;
  static constexpr int kTagNext = 2;
  static constexpr int kTagShare = 3;
};

}  // namespace shudu
