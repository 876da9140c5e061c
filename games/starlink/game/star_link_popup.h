#pragma once
// One layer over a star link pass (the end, stop or hint layer), on the shell's dialog frame: the
// screen dimmed (opacity 150) and every touch beneath it claimed, the popup panel centred, and
// keys whose taps go to the game with their tag. It goes at once when closed.
#include <functional>
#include <string>

#include "shell/dialog_frame.h"

namespace stage {
class Button;
class Label;
}  // namespace stage

class StarLinkPopup : public shell::DialogFrame {
 public:
  using OnKey = std::function<void(int tag)>;
  static constexpr uint8_t kDimOpacity = 150;
  static constexpr const char* kPanelName = "star_popup_panel";

  bool init(const char* name, OnKey onKey);

  // A key on parent (the popup or a node of it): the picture with its text from the texts file on
  // top, the label named label (none when label is nullptr).
  stage::Button* addKey(stage::Node* parent, int tag, const char* picture, const char* label,
                        const std::string& textKey, float x, float y);
  // A text in the popups' ink on parent.
  static stage::Label* addText(stage::Node* parent, const std::string& name, const std::string& text, float x,
                               float y, float size);

 private:
  void onButton(int tag) override {
    if (onKey_) onKey_(tag);
  }
  OnKey onKey_;
};
