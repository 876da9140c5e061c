#pragma once
// The hex tangram's popups, on the shell's dialog frame: the full-screen dim (opacity 192) that
// swallows every touch below it, and the panel loaded from a layout with a title, a message and
// two buttons. The popups go at once when closed, with no animation of their own.
#include <functional>
#include <string>

#include "shell/dialog_frame.h"

namespace stage {
class Button;
class ImageView;
class Widget;
}  // namespace stage

class CommonPopupPjlbx : public shell::DialogFrame {
 public:
  static constexpr int kTagLeft = 4;
  static constexpr int kTagContinue = 5;
  static constexpr uint8_t kDimOpacity = 192;

  // The popup named name, its panel from layoutFile.
  static CommonPopupPjlbx* create(const char* name, const std::string& layoutFile, bool withVideoButton);
  bool init(const char* name, const std::string& layoutFile, bool withVideoButton);

  stage::Widget* panel() const { return panel_; }
  stage::ImageView* title() const;
  stage::ImageView* message() const;
  stage::Button* leftButton() const;
  stage::Button* continueButton() const;

  // Every button of the popup released: its tag goes to handler (buttons added later through
  // addButton too). Each release plays the button sound.
  void setHandler(std::function<void(int tag)> handler) { handler_ = std::move(handler); }
  stage::Button* addButton(const std::string& picture, int tag, float x, float y);
  // A digit strip or other node in the panel, at panel coordinates.
  void addToPanel(stage::Node* node, float x, float y);
  // Puts a picture in an image view and keeps its place.
  static void setPicture(stage::ImageView* view, const std::string& picture);

 private:
  void onButton(int tag) override;
  stage::Widget* panel_ = nullptr;
  std::function<void(int)> handler_;
};
