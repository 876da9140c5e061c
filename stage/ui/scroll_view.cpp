/*
 * Scrolls content by moving an inner container behind the view's rectangle. Drags, direct
 * positioning, timed scrolls and size changes all pass their position through clamped and then
 * moveInnerTo, which is where the scroll handler is told. Since y grows upward, the top of the
 * content is shown at the lowest y and the bottom at y 0. One named timer drives timed scrolls,
 * and a drag or a new position stops it.
 */
#include "stage/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <memory>


namespace stage {

namespace {
const char* kScrollTimer = "scroll_view_scroll";
float easeOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

ScrollView* ScrollView::create() { return makeAutoreleased<ScrollView>(); }

ScrollView* ScrollView::create(Size viewSize, Size innerSize, ScrollDirection direction) {
  ScrollView* v = create();
  if (!v) return nullptr;
  v->setDirection(direction);
  v->setSize(viewSize);
  v->setInnerSize(innerSize);
  return v;
}

bool ScrollView::init() {
  if (!ScrollContainer::init()) return false;
  setAnchor(0, 0);
  inner_ = Widget::create();
  inner_->setAnchor(0, 0);
  addChild(inner_.get());
  setTouchEnabled(true);
  return true;
}

void ScrollView::addContent(Node* node) { inner_->addChild(node); }

void ScrollView::setSize(Size s) {
  ScrollContainer::setSize(s);
  // Runs the inner size through setInnerSize again so that the container is not left smaller than
  // a grown view.
  if (inner_) setInnerSize(inner_->size());
}

void ScrollView::setInnerSize(Size s) {
  Size view = size();
  Size inner(std::max(s.width, view.width), std::max(s.height, view.height));
  // A container still at the default size is being sized for the first time and starts at its top.
  bool first = inner_->size() == Size();
  // Must be read before the container is resized. With view height 100, inner height 300 and y
  // -150 it is -50: the content's top lies 50 above the view's. Growing the content to 500 then
  // gives y -350, which keeps that distance.
  float fromTop = view.height - inner_->position().y - inner_->size().height;
  inner_->setSize(inner);
  // Keep what is at the top of the view where it is (the top for a new content).
  Vec2 p(inner_->position().x, view.height - inner.height - (first ? 0 : fromTop));
  moveInnerTo(clamped(p));
}

// For a view 100 high and content 300 high, y runs from -200 (top) to 0 (bottom). Capping the
// minimum at 0 keeps the range valid when the content is no larger than the view.
Vec2 ScrollView::clamped(Vec2 p) const {
  Size view = size(), inner = inner_->size();
  float minX = std::min(0.f, view.width - inner.width);
  float minY = std::min(0.f, view.height - inner.height);
  return Vec2(std::clamp(p.x, minX, 0.f), std::clamp(p.y, minY, 0.f));
}

void ScrollView::moveInnerTo(Vec2 p) {
  // No movement, no call: the handler does not hear of a drag against an edge.
  if (p == inner_->position()) return;
  inner_->setPosition(p);
  if (onScroll_) {
    // Called through a copy, so the handler may replace itself.
    ScrollHandler handler = onScroll_;
    handler(this);
  }
}

void ScrollView::setInnerPosition(Vec2 p) {
  // A timed scroll left running would overwrite the new position on its next tick.
  unschedule(kScrollTimer);
  moveInnerTo(clamped(p));
}

void ScrollView::scrollTo(Vec2 target, float duration) {
  unschedule(kScrollTimer);
  // Clamped before the start so that the easing slows down at the edge instead of running into it
  // at speed.
  target = clamped(target);
  if (duration <= 0) {
    moveInnerTo(target);
    return;
  }
  Vec2 from = inner_->position();
  auto elapsed = std::make_shared<float>(0.f);
  schedule(
      [this, from, target, duration, elapsed](float dt) {
        *elapsed += dt;
        float t = std::min(1.f, *elapsed / duration);
        float e = easeOut(t);
        // Clamped again at each step, as the view or the content may change size during the
        // scroll.
        moveInnerTo(clamped(from + (target - from) * e));
        if (t >= 1) unschedule(kScrollTimer);
      },
      0, kScrollTimer);
}

void ScrollView::scrollToTop(float duration) {
  scrollTo(Vec2(inner_->position().x, size().height - inner_->size().height), duration);
}
void ScrollView::scrollToBottom(float duration) { scrollTo(Vec2(inner_->position().x, 0), duration); }
void ScrollView::scrollToLeft(float duration) { scrollTo(Vec2(0, inner_->position().y), duration); }
void ScrollView::scrollToRight(float duration) {
  scrollTo(Vec2(size().width - inner_->size().width, inner_->position().y), duration);
}

// With 200 units of hidden content, 0 percent gives y -200, 25 gives -150 and 100 gives 0. The
// horizontal version runs the other way, from 0 to -200. Percents outside 0 to 100 are clamped.
void ScrollView::scrollToPercentVertical(float percent, float duration) {
  float range = inner_->size().height - size().height;
  float p = std::clamp(percent, 0.f, 100.f) / 100.f;
  scrollTo(Vec2(inner_->position().x, -range + range * p), duration);
}

void ScrollView::scrollToPercentHorizontal(float percent, float duration) {
  float range = inner_->size().width - size().width;
  float p = std::clamp(percent, 0.f, 100.f) / 100.f;
  scrollTo(Vec2(-range * p, inner_->position().y), duration);
}

// A one-way view looks at its own axis alone, so a slanted drag counts once that part reaches the
// threshold.
bool ScrollView::movesAlongView(Vec2 d) const {
  switch (direction_) {
    case ScrollDirection::Vertical: return std::fabs(d.y) >= dragThreshold_;
    case ScrollDirection::Horizontal: return std::fabs(d.x) >= dragThreshold_;
    case ScrollDirection::Both: return d.length() >= dragThreshold_;
  }
  return false;
}

void ScrollView::dragBy(Vec2 d) {
  // The finger takes over from a running scroll, and movement across the view's direction is
  // dropped.
  unschedule(kScrollTimer);
  if (direction_ == ScrollDirection::Vertical) d.x = 0;
  if (direction_ == ScrollDirection::Horizontal) d.y = 0;
  moveInnerTo(clamped(inner_->position() + d));
}

void ScrollView::describe(NodeDescription& out) const {
  Widget::describe(out);
  out.kind = "ScrollView";
}

}  // namespace stage
