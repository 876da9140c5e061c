#pragma once
// The common frame of the block puzzle's dialogs: a full-screen layer dimmed black (opacity 192)
// that swallows every touch beneath it, one box picture in the middle, and one answer path: the
// owner's callback with a result code (the scene's table of codes). Answering calls the callback
// first and then removes the dialog, unless the dialog says it stays.
#include <functional>
#include <string>

#include "stage/label.h"
#include "stage/layer.h"

namespace stage {
class Button;
class Sprite;
}

namespace freeblock {

class CFreeDialog : public stage::Layer {
 public:
  using Callback = std::function<void(stage::Node* dialog, int code)>;
  void setCallbackFunc(Callback callback) { callback_ = std::move(callback); }
  // The amount shown beside the coin, where the dialog has one.
  virtual void setGold(int gold);

  static constexpr uint8_t kDimOpacity = 192;
  static constexpr int kSceneZ = 100;  // the z the scene adds every dialog at
  static constexpr const char* kBoxName = "DialogBox";

 protected:
  bool initDialog(const char* name, int zOrder, const std::string& boxPicture);
  // Calls the callback with code, then closes unless stay.
  void answer(int code, bool stay = false);
  void close();
  virtual void onButton(int tag) = 0;

  stage::Sprite* box() const { return box_; }
  stage::Button* addButton(const std::string& picture, int tag, float x, float y, const std::string& name);
  stage::Sprite* addPicture(const std::string& picture, float x, float y);
  stage::Label* addText(const std::string& text, float size, float x, float y, float wrapWidth,
                        const std::string& name);

 private:
  stage::Sprite* box_ = nullptr;
  Callback callback_;
  bool closed_ = false;
};

}  // namespace freeblock
