/*
 * Turns touch callbacks into presses, highlights and clicks, and lets a scroll view above a widget
 * take its press over. A touch accepted by began() sets tracking_ and holds the enclosing
 * scroller; moved() offers each movement to that scroller first, and once it claims one the press
 * is cancelled while later movements still go to it. ended() and cancelled() let go of the
 * scroller and reset the flags. A scroll view runs the same drag steps for touches that begin on
 * itself, through its touch hooks.
 */
#include "stage/ui/widget.h"

#include <cmath>

#include "stage/director.h"
#include "stage/ui/clip_rect.h"

namespace stage {

Widget* Widget::create() { return makeAutoreleased<Widget>(); }

bool Widget::init() { return Node::init(); }

// The node's own destructor takes its listeners off the dispatcher. A widget destroyed in the
// middle of a touch never hears its end, so it lets go of the scroller it holds here.
Widget::~Widget() {
  if (scroller_) scroller_->release();
}

void Widget::setTouchEnabled(bool on) {
  if (on == touchEnabled_) return;
  touchEnabled_ = on;
  if (on) {
    // The listener is made on the first enable and then kept; disabling only switches it off.
    if (!listener_) {
      listener_ = listenTouches(this, swallow_);
      listener_->onBegan = [this](const Touch& t) { return began(t); };
      listener_->onMoved = [this](const Touch& t) { moved(t); };
      listener_->onEnded = [this](const Touch& t) { ended(t); };
      listener_->onCancelled = [this](const Touch& t) { cancelled(t); };
    }
    listener_->setEnabled(true);
  } else {
    if (listener_) listener_->setEnabled(false);
    if (tracking_) cancelPress(Touch{});
  }
}

void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->setSwallow(swallow);
}

void Widget::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // With tracking_ cleared here, the later release of the same finger cannot click.
  if (!enabled && tracking_) cancelPress(Touch{});
  stateChanged();
  changed();
}

void Widget::setBright(bool bright) {
  if (bright == bright_) return;
  bright_ = bright;
  stateChanged();
  changed();
}

void Widget::setHighlighted(bool h) {
  if (h == highlighted_) return;
  highlighted_ = h;
  stateChanged();
  changed();
}

bool Widget::hitTest(Vec2 world) const {
  if (!containsWorldPoint(world)) return false;
  for (const Node* n = parent(); n; n = n->parent()) {
    const Widget* w = dynamic_cast<const Widget*>(n);
    // A widget scrolled out of a clipping ancestor still contains the point in its own rectangle,
    // so each ancestor that clips has to contain it too.
    if (w && w->clipsChildren() && !w->containsWorldPoint(world)) return false;
  }
  return true;
}

ScrollContainer* Widget::enclosingScroller() const {
  for (Node* n = parent(); n; n = n->parent()) {
    if (auto* s = dynamic_cast<ScrollContainer*>(n)) {
      // The nearest scroll view decides: when it is disabled, the search does not go on to one
      // further out.
      return s->isEnabled() && s->isTouchEnabled() ? s : nullptr;
    }
  }
  return nullptr;
}

void Widget::emitTouch(WidgetTouch phase, const Touch& touch) {
  if (onTouch_) {
    TouchHandler handler = onTouch_;  // the handler may replace itself
    handler(this, phase, touch);
  }
}

bool Widget::began(const Touch& t) {
  if (!enabled_ || !touchEnabled_ || !isVisibleInTree() || !hitTest(t.location)) return false;
  // Handlers called below may drop the last other reference to this widget; keep holds it until
  // the method returns.
  RefPtr<Widget> keep(this);
  tracking_ = true;
  handedOver_ = false;
  // A scroll view looks for no outer one, so a drag begun on an inner view is never handed to the
  // view around it.
  scroller_ = dynamic_cast<ScrollContainer*>(this) ? nullptr : enclosingScroller();
  if (scroller_) {
    // The scroller may be removed while the finger is down, and scroller_ is a plain pointer, so
    // it is retained until the touch ends.
    scroller_->retain();
    scroller_->dragBegan(t);
  }
  setHighlighted(true);
  touchBegan(t);
  emitTouch(WidgetTouch::Began, t);
  return true;
}

void Widget::moved(const Touch& t) {
  if (!tracking_) {
    if (handedOver_ && scroller_) scroller_->dragMoved(t);
    return;
  }
  RefPtr<Widget> keep(this);
  if (scroller_ && scroller_->dragMoved(t)) {
    cancelPress(t);
    handedOver_ = true;
    return;
  }
  // Sliding off only drops the highlight; the press stays tracked, and sliding back restores it.
  setHighlighted(hitTest(t.location));
  touchMoved(t);
  emitTouch(WidgetTouch::Moved, t);
}

void Widget::ended(const Touch& t) {
  RefPtr<Widget> keep(this);
  ScrollContainer* scroller = scroller_;
  // Cleared before calling out, so that the destructor or a nested call cannot release the same
  // reference again.
  scroller_ = nullptr;
  if (scroller) scroller->dragEnded(t);
  bool wasTracking = tracking_;
  tracking_ = false;
  handedOver_ = false;
  if (scroller) scroller->release();
  if (!wasTracking) return;
  // Decided before the hooks and handlers run, since they may move, hide or disable the widget.
  bool inside = enabled_ && isVisibleInTree() && hitTest(t.location);
  setHighlighted(false);
  touchEnded(t, inside);
  emitTouch(WidgetTouch::Ended, t);
  if (inside) released();
}

void Widget::cancelled(const Touch& t) {
  RefPtr<Widget> keep(this);
  ScrollContainer* scroller = scroller_;
  scroller_ = nullptr;
  if (scroller) {
    scroller->dragEnded(t);
    scroller->release();
  }
  handedOver_ = false;
  // After a handover tracking_ is already false, so the widget is not told of a second cancel.
  if (tracking_) cancelPress(t);
}

void Widget::cancelPress(const Touch& touch) {
  tracking_ = false;
  setHighlighted(false);
  touchCancelled(touch);
  emitTouch(WidgetTouch::Cancelled, touch);
}

void Widget::released() {
  if (onClick_) {
    ClickHandler handler = onClick_;
    handler(this);
  }
}

void Widget::describe(NodeDescription& out) const {
  out.kind = "Widget";
  out.enabled = enabled_;
  out.bright = bright_;
}

// --- ScrollContainer ---------------------------------------------------------------------------

void ScrollContainer::visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity,
                            Color3B parentColor) {
  if (!clip_ || !isVisible()) {
    Widget::visit(renderer, parentWorld, parentOpacity, parentColor);
    return;
  }
  visitClippedToRect(renderer, parentWorld * localTransform(), size(), [&] {
    Widget::visit(renderer, parentWorld, parentOpacity, parentColor);
  });
}

void ScrollContainer::dragBegan(const Touch& t) {
  touchDown_ = true;
  dragging_ = false;
  dragStart_ = t.location;
}

bool ScrollContainer::dragMoved(const Touch& t) {
  if (!touchDown_) return false;
  if (!dragging_) {
    Vec2 fromStart = t.location - dragStart_;
    // Measured from the start, not from the last movement, so slow steps of 3 units count as 3, 6,
    // 9.
    if (!movesAlongView(fromStart)) return false;
    dragging_ = true;
    // The part of the movement below the threshold is not lost: the content catches up.
    dragBy(fromStart);
    // Returns before the dragBy below: fromStart already includes this movement's delta.
    return true;
  }
  dragBy(t.delta());
  return true;
}

void ScrollContainer::dragEnded(const Touch& t) {
  // Makes a repeated end harmless; dragFinished() runs only if the touch had become a drag.
  if (!touchDown_) return;
  touchDown_ = false;
  bool wasDragging = dragging_;
  dragging_ = false;
  if (wasDragging) dragFinished(t);
}

}  // namespace stage
