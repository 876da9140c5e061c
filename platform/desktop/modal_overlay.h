#pragma once
// A full-screen dimmed layer on the director's overlay that takes every touch while it shows, so
// the scene beneath stays untouched. Overlays built on it place their own buttons; a tap is
// reported with its position when the finger lifts.
#include <functional>
#include <string>

#include "stage/geometry.h"
#include "stage/ref.h"

namespace stage {
class Node;
class TouchListener;
}  // namespace stage

namespace platform::desktop {

class ModalOverlay {
 public:
  using TapHandler = std::function<void(stage::Vec2 where)>;

  // Shows a dim layer named name; false when this overlay is showing already. The back key goes
  // to onBack while it shows (and not to the scene).
  bool open(const std::string& name, stage::Color4B dim, TapHandler onTap, std::function<void()> onBack);
  // Removes the layer and stops taking touches. Safe to call from the tap handler.
  void close();
  bool isOpen() const;
  stage::Node* layer() const { return layer_.get(); }

  // Overlays kept in function statics must be made after the director (see overlayState()), so
  // they are gone before it.
  ~ModalOverlay();

 private:
  stage::RefPtr<stage::Node> layer_;
  stage::RefPtr<stage::TouchListener> listener_;
};

// True when world lies inside node's box.
bool hits(stage::Node* node, stage::Vec2 world);

}  // namespace platform::desktop
