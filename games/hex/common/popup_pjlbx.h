#pragma once
// The hex tangram's popups: a dimmed full-screen layer that swallows every touch below it, and
// the common popup built from a layout with a title, a message and two buttons.
#include <functional>
#include <string>

#include "stage/layer.h"

namespace stage {
class Button;
class ImageView;
class Widget;
}  // namespace stage

class BasePopupPjlbx : public stage::Layer {
 public:
  bool init() override;
  // The black behind the popup. Its own layer, since opacity cascades to the popup's box.
  void setDimOpacity(uint8_t opacity);

 private:
  stage::LayerColor* dim_ = nullptr;
};

class CommonPopupPjlbx : public BasePopupPjlbx {
 public:
  static constexpr int kTagLeft = 4;
  static constexpr int kTagContinue = 5;

  static CommonPopupPjlbx* create(const std::string& layoutFile, bool withVideoButton);
  bool init(const std::string& layoutFile, bool withVideoButton);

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
  void wire(stage::Button* button);
  stage::Widget* panel_ = nullptr;
  std::function<void(int)> handler_;
};
