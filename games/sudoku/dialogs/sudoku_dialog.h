#pragma once
// The common form of the Sudoku dialogs, on the shell's dialog frame: the dim of the dialog's own
// opacity that claims every touch, and one box picture named "MsgBox" that carries the dialog's
// pictures and buttons. The box drops in from just above the screen with a small bounce; closing
// shrinks the box and then removes the dialog from its parent.
#include <string>

#include "shell/dialog_frame.h"

namespace shudu {

class CSudokuDialog : public shell::DialogFrame {
 public:
  // Shrinks the box, then removes the dialog. A second call while closing does nothing.
  void close();

  // What a released button of the box does (ignored while closing).
  virtual void HandleItem(int tag) = 0;

  // Every box is named so (the pause dialog's is known by it).
  static constexpr const char* kBoxName = "MsgBox";

  // Timings and places of the drop-in, the bounce and the close.
  static constexpr float kDropSeconds = 0.25f;
  static constexpr float kRestShare = 0.57f;
  static constexpr float kBounceHeight = 10.f;
  static constexpr float kBounceSeconds = 0.1f;
  static constexpr float kBouncePeriod = 0.1f;
  static constexpr float kCloseScale = 0.1f;
  static constexpr float kCloseSeconds = 0.3f;

 protected:
  // Names the layer, lays the dim of that opacity and the touch guard, and adds the box at rest.
  bool initDialog(const char* name, uint8_t dimOpacity, const std::string& boxPicture);
  // Starts the drop-in of the box; call once the box holds its contents.
  void dropIn();

 private:
  void onButton(int tag) final { HandleItem(tag); }
};

}  // namespace shudu
