#pragma once
// The common form of the Sudoku dialogs: a full-screen layer dimmed with black, which claims every
// touch that reaches it so nothing below reacts, and one box picture that carries the dialog's
// pictures and buttons. The box drops in from just above the screen with a small bounce; closing
// shrinks the box and then removes the dialog from its parent.
#include <string>

#include "stage/layer.h"

namespace stage {
class Button;
class Sprite;
}

namespace shudu {

class CSudokuDialog : public stage::Layer {
 public:
  // Shrinks the box, then removes the dialog. A second call while closing does nothing.
  void close();
  bool closing() const { return closing_; }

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
  // Names the layer, lays the dim of that opacity and the touch guard, and adds the box (which
  // exists even when its picture is missing, so the dialog still works with less to see).
  bool initDialog(const char* name, uint8_t dimOpacity, const std::string& boxPicture);
  // Starts the drop-in of the box; call once the box holds its contents.
  void dropIn();
  stage::Sprite* box() const { return box_; }
  // A button on the box, centred at (x, y) in box units, that calls HandleItem(tag) on release.
  stage::Button* addBoxButton(const std::string& picture, int tag, float x, float y,
                              const std::string& name);
  // A picture on the box, centred at (x, y) in box units.
  stage::Sprite* addBoxPicture(const std::string& picture, float x, float y, const std::string& name);

 private:
  stage::Sprite* box_ = nullptr;
  bool closing_ = false;
};

}  // namespace shudu
