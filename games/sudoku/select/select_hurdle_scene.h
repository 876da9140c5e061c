#pragma once
// The level list of the chosen Sudoku mode: difficulty or kind buttons, pages of numbered levels
// with page dots, the random puzzle area of the 4x4 and 6x6 boards and, for 9x9, the daily tasks.
#include "shell/base_scene.h"

namespace shudu {

class CSelectHurdleLayer;

inline constexpr const char* g_pSelectHurdleLayer = "SelectHurdleLayer";

class CSelectHurdleScene : public CBaseScene {
 public:
  // Merges level packs that have arrived, then builds the list of the current mode.
  static CSelectHurdleScene* create();
  bool init() override;

  // Back key: closes the task dialog or the refresh question when one is open, else leaves for
  // the start menu through a fade.
  void onBackKey() override;

  CSelectHurdleLayer* ListLayer() const;
};

// Registers the level list with the shell (the start menu opens it by name).
void RegisterSudokuList();

}  // namespace shudu
