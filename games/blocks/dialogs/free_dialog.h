#pragma once
// The block puzzle's dialogs on the shell's dialog frame: the layer dimmed black (opacity 192)
// that swallows every touch beneath it at the z the scene asks for, one box picture in the middle
// of the screen, and one answer path: the owner's callback with a result code (the scene's table
// of codes). Answering calls the callback first and then removes the dialog, unless the dialog
// says it stays.
#include <functional>
#include <string>

#include "shell/dialog_frame.h"
#include "stage/label.h"

namespace freeblock {

class CFreeDialog : public shell::DialogFrame {
 public:
  using Callback = std::function<void(stage::Node* dialog, int code)>;
  void setCallbackFunc(Callback callback) { callback_ = std::move(callback); }
  // The amount shown beside the coin, where the dialog has one.
  virtual void setGold(int gold);
  // The back key over this dialog: true when the dialog answered it as one of its buttons would
  // (continue, cancel); false leaves the answer to the scene.
  virtual bool answerBackKey() { return false; }

  static constexpr uint8_t kDimOpacity = 192;
  static constexpr int kSceneZ = 100;  // the z the scene adds every dialog at
  static constexpr const char* kBoxName = "DialogBox";

 protected:
  bool initDialog(const char* name, int zOrder, const std::string& boxPicture);
  // Calls the callback with code, then closes unless stay.
  void answer(int code, bool stay = false);
  void close();

  stage::Button* addButton(const std::string& picture, int tag, float x, float y, const std::string& name) {
    return addBoxButton(picture, tag, x, y, name);
  }
  stage::Sprite* addPicture(const std::string& picture, float x, float y) { return addBoxPicture(picture, x, y); }
  // A text in the game's ink.
  stage::Label* addText(const std::string& text, float size, float x, float y, float wrapWidth,
                        const std::string& name);

 private:
  Callback callback_;
};

}  // namespace freeblock
