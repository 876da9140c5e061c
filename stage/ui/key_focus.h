#pragma once
// Keyboard focus over the buttons of a screen, so that every menu and dialog can be used without
// a mouse: Tab, Right and Down move a ring to the next button in reading order (top to bottom,
// left to right), Left and Up to the one before; Enter and Space press the button under the ring
// as a tap on its centre would (the same callbacks, the same listeners in front).
//
// The buttons that can take the focus are the enabled, visible, touch-taking buttons and check
// boxes on screen and in front of the front-most modal touch listener (an open dialog's dim), or
// of the whole scene when no dialog is open. The ring appears with the first of these keys and
// follows its button; when the button goes (a dialog closed, a page turned) it moves to the first
// one left. A game that keeps some of these keys for its play (its listener's setSwallowIf) keeps
// them: the focus hears what the scene's other listeners let through.
#include <vector>

#include "stage/draw_node.h"
#include "stage/input.h"

namespace stage {

class Scene;
class Widget;

// Draws the ring's frame into node around (0, 0)..size: a bright band with a dark edge on both
// sides, visible on light and dark pictures alike (a game's board cursor looks the same).
void drawFocusFrame(DrawNode* node, Size size);

class KeyFocus : public DrawNode {
 public:
  static constexpr const char* kRingName = "FocusRing";

  // The focus of a scene: the ring on top of it, and its key listener behind every listener the
  // scene's children add.
  static KeyFocus* attach(Scene* scene);
  bool init() override;

  // The buttons that can take the focus now, in reading order.
  static std::vector<Widget*> candidates(Node* scene);
  // The button under the ring (nullptr while the ring is hidden).
  Widget* focused() const { return focused_; }
  // Handles one key press; false when the key is not one of the focus's.
  bool handleKey(Key key);
  // Hides the ring (a game's own cursor took over) until the next key of the focus's.
  void hide() { focus(nullptr); }
  // The focus of a scene made by attach (nullptr when it has none).
  static KeyFocus* of(Node* scene);

  void describe(NodeDescription& out) const override;

 private:
  void focus(Widget* w);
  void follow();
  void press();

  Widget* focused_ = nullptr;  // weak: checked against the candidates before every use
  Rect ringBox_;
};

}  // namespace stage
