#pragma once
// The Sudoku size chooser of the start menu: a dimmed full-screen layer with a box that drops in
// from above and offers every Sudoku board, 4x4, 6x6 and 9x9, then the diagonal (X) and the P
// board. Choosing one sets the Sudoku mode and opens the level list; the close button or the back
// key removes the chooser.
#include <functional>

#include "stage/layer.h"

namespace shudu {

// Names under which the start scene finds its overlays.
inline constexpr const char* g_pSelectItemLayer = "SelectItemLayer";
inline constexpr const char* g_pGuideLayerName = "GuideLayerName";

class CSelectItemLayer : public stage::Layer {
 public:
  static CSelectItemLayer* create();
  bool init() override;

  // The player chose the board of this mode (0..4): the mode is set and the level list opens
  // through a fade. Nothing happens (logged) while the game has no level list.
  void chooseMode(int mode);
  // Removes the chooser.
  void close();

  // Tags of the board buttons are their modes; the close button has this one.
  static constexpr int kCloseTag = 100;
  static constexpr int kModeCount = 5;
  // Layout of the box: the first board button at this share of the box's height, each next one
  // this much lower; the close button this far in from the right edge and down from the top.
  static constexpr float kFirstButtonShare = 0.73f;
  static constexpr float kButtonStep = 135.f;
  static constexpr float kCloseInsetRight = 25.f;
  static constexpr float kCloseInsetTop = 29.f;
  // Where the box rests, as a share of the visible height.
  static constexpr float kBoxRestShare = 0.57f;

 private:
  void dropIn();
};

}  // namespace shudu
