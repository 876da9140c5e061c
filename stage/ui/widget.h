#pragma once
// The base of the UI widgets: a node that can take touches, be enabled or disabled, bright or
// dimmed, and tell its owner about a click.
//
// A widget that takes touches claims a touch that begins on it (inside its rectangle, and inside
// every clipping panel above it) and, by default, swallows it so nothing behind reacts. It acts
// when the finger is lifted while still on it: a release elsewhere, or a touch that a scroll
// or page view above it has taken over for a drag, does nothing. Screens tell their buttons
// apart by tag, so the click handler receives the sender.
#include <functional>
#include <string>

#include "stage/input.h"
#include "stage/node.h"

namespace stage {

class ScrollContainer;

enum class WidgetTouch { Began, Moved, Ended, Cancelled };

class Widget : public Node {
 public:
  static Widget* create();
  bool init() override;

  // Plain widgets and images take no touches until asked; buttons, check boxes, scroll and page
  // views do.
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setSwallowTouches(bool swallow);
  bool swallowsTouches() const { return swallow_; }

  // A disabled widget takes no touches (they reach whatever is behind it).
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // A widget that is not bright looks dimmed; it still takes touches.
  virtual void setBright(bool bright);
  bool isBright() const { return bright_; }
  // A finger is down on the widget and still over it.
  bool isHighlighted() const { return highlighted_; }

  using ClickHandler = std::function<void(Widget* sender)>;
  using TouchHandler = std::function<void(Widget* sender, WidgetTouch phase, const Touch& touch)>;
  // Called when a touch that began on the widget is released on it.
  void setOnClick(ClickHandler handler) { onClick_ = std::move(handler); }
  // Every phase of the touches the widget takes.
  void setOnTouch(TouchHandler handler) { onTouch_ = std::move(handler); }

  // Inside the rectangle (rotation included) and inside every clipping widget above.
  virtual bool hitTest(Vec2 world) const;
  // Whether this widget cuts its children to its rectangle.
  virtual bool clipsChildren() const { return false; }

  void describe(NodeDescription& out) const override;

  Widget() = default;
  ~Widget() override;

 protected:
  // Look changes of the subclasses (pressed, enabled, bright).
  virtual void stateChanged() {}
  // Hooks around the touch a widget has claimed.
  virtual void touchBegan(const Touch&) {}
  virtual void touchMoved(const Touch&) {}
  virtual void touchEnded(const Touch&, bool inside) { (void)inside; }
  virtual void touchCancelled(const Touch&) {}
  // The release on the widget; the default calls the click handler.
  virtual void released();

  void setHighlighted(bool h);
  // Ends the press without a click (a scroll view took the touch, the widget was disabled).
  void cancelPress(const Touch& touch);
  ScrollContainer* enclosingScroller() const;
  void emitTouch(WidgetTouch phase, const Touch& touch);

 private:
  bool began(const Touch& t);
  void moved(const Touch& t);
  void ended(const Touch& t);
  void cancelled(const Touch& t);

  RefPtr<TouchListener> listener_;
  ClickHandler onClick_;
  TouchHandler onTouch_;
  bool touchEnabled_ = false;
  bool swallow_ = true;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool handedOver_ = false;
  ScrollContainer* scroller_ = nullptr;
};

// The common part of scroll and page views: touches of the widgets inside them are reported
// here first, and once the finger has moved far enough along a direction the view scrolls,
// the view takes the touch over: the widget under the finger lets go without acting.
class ScrollContainer : public Widget {
 public:
  // Movement (design units) after which a touch becomes a drag of the view.
  void setDragThreshold(float units) { dragThreshold_ = units; }
  float dragThreshold() const { return dragThreshold_; }
  bool isDragging() const { return dragging_; }

  // Views clip what they hold to their rectangle unless told otherwise.
  void setClipping(bool clip) { clip_ = clip; changed(); }
  bool clipsChildren() const override { return clip_; }
  void visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity,
             Color3B parentColor) override;

 protected:
  friend class Widget;
  // The view's own drag, whether the touch began on the view or on a widget inside it.
  virtual void dragBegan(const Touch& t);
  // Returns true once the touch is a drag of the view.
  virtual bool dragMoved(const Touch& t);
  virtual void dragEnded(const Touch& t);
  // Whether a movement from the start counts as a drag (along the view's directions).
  virtual bool movesAlongView(Vec2 delta) const = 0;
  // The finger moved by delta while dragging.
  virtual void dragBy(Vec2 delta) = 0;
  // The finger was lifted after a drag (or cancelled).
  virtual void dragFinished(const Touch& t) = 0;

  void touchBegan(const Touch& t) override { dragBegan(t); }
  void touchMoved(const Touch& t) override { dragMoved(t); }
  void touchEnded(const Touch& t, bool) override { dragEnded(t); }
  void touchCancelled(const Touch& t) override { dragEnded(t); }
  // A touch on the empty part of a view is not a click.
  void released() override {}

  float dragThreshold_ = 8;
  bool dragging_ = false;
  bool touchDown_ = false;
  Vec2 dragStart_;
  bool clip_ = true;
};

}  // namespace stage
