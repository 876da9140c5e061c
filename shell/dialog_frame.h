#pragma once
// The frame every game's dialogs share: a full-screen layer dimmed with black, which claims every
// touch that reaches it so nothing below reacts; one box picture that carries the dialog's title,
// texts, pictures and buttons; buttons that act on release and not at all once the dialog is
// going; and a way for a scene to find the dialog in front of it, for its back key. How the box
// comes in and goes, and what a dialog answers, stay the game's own.
//
// A dialog derives from DialogFrame, builds itself in init(...) with initFrame and the add*
// helpers, is made with stage::makeAutoreleased<Dialog>(args...) (nullptr when init refuses), and
// handles its buttons in onButton. A dialog whose panel is not one box picture (a loaded layout, or
// pictures laid straight on the screen) takes the dim and the guard alone (initModal) and hands
// its own buttons to wireButton.
#include <cstdint>
#include <string>

#include "stage/layer.h"

namespace stage {
class Button;
class Label;
class Sprite;
}

namespace shell {

class DialogFrame : public stage::Layer {
 public:
  // From the moment the dialog starts to go, its buttons no longer act.
  bool closing() const { return closing_; }

  // The dialog in front among parent's children (the highest z, the last added of equal z), or
  // nullptr when none is open over it. A dialog already going does not count.
  static DialogFrame* Front(const stage::Node* parent);

  static constexpr const char* kDimName = "Dim";

 protected:
  // Names the layer, lays the black dim (named dimName) at that opacity and the touch guard, and
  // adds the box, named boxName and centred at (the screen's centre x, boxY). The box exists even
  // when its picture is missing, so the dialog still works with less to see.
  bool initFrame(const char* name, uint8_t dimOpacity, const std::string& boxPicture, const char* boxName,
                 float boxY, const char* dimName = kDimName);
  // The layer named, the dim of that colour (named dimName) and the touch guard, without a box:
  // box() stays nullptr and the add* helpers are not for such a dialog.
  bool initModal(const char* name, stage::Color4B dim, const char* dimName = kDimName);
  // A button built elsewhere (a layout's, or one on the dialog's own panel): its release calls
  // onButton with the button's tag, never once closing.
  void wireButton(stage::Button* button);
  // Marks the dialog as going; the caller removes it (at once, or after its closing animation).
  void setClosing() { closing_ = true; }

  // What a released button of the box does (never called once closing).
  virtual void onButton(int tag) = 0;

  stage::Sprite* box() const { return box_; }
  // A button on the box, centred at (x, y) in box units.
  stage::Button* addBoxButton(const std::string& picture, int tag, float x, float y, const std::string& name);
  // A picture on the box, centred at (x, y) in box units.
  stage::Sprite* addBoxPicture(const std::string& picture, float x, float y, const std::string& name = "");
  // A text on the box, centred at (x, y) in box units; wrapWidth 0 keeps it on one line (unless it
  // holds '\n'), else it wraps at that width, each line centred.
  stage::Label* addBoxText(const std::string& text, float size, float x, float y, float wrapWidth,
                           const std::string& name, stage::Color3B colour);

 private:
  stage::Sprite* box_ = nullptr;
  bool closing_ = false;
};

}  // namespace shell
