/*
 * Shows one of a row of pages by moving a single inner widget to x = -index * width. Drags and
 * scrollToPage share a path: dragBy shifts the inner widget, dragFinished picks a target,
 * scrollToPage slides there or jumps, and arrive reports the turn. During a slide current_ is
 * already the target, while restingPage_ keeps the page left until arrive compares the two.
 * setCurrentPage and the removals set both together, so they cause no turn event.
 */
#include "stage/ui/page_view.h"

#include <algorithm>
#include <cmath>
#include <memory>


namespace stage {

namespace {
const char* kSlideTimer = "page_view_slide";
// Fast at first, then slowing: t = 0.5 is already 0.75 of the way.
float easeOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

PageView* PageView::create() { return makeAutoreleased<PageView>(); }

PageView* PageView::create(Size size) {
  PageView* v = create();
  if (v) v->setSize(size);
  return v;
}

bool PageView::init() {
  if (!ScrollContainer::init()) return false;
  setAnchor(0, 0);
  inner_ = Widget::create();
  inner_->setAnchor(0, 0);
  addChild(inner_.get());
  setTouchEnabled(true);
  return true;
}

Node* PageView::page(size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }

void PageView::addPage(Node* page) { insertPage(page, pages_.size()); }

void PageView::addPages(const std::vector<Node*>& pages) {
  pages_.reserve(pages_.size() + pages.size());
  for (Node* page : pages) {
    if (!page || page->parent()) continue;
    pages_.push_back(RefPtr<Node>(page));
    inner_->addChild(page);
  }
  layoutPages();
}

void PageView::insertPage(Node* page, size_t index) {
  if (!page || page->parent()) return;
  index = std::min(index, pages_.size());
  pages_.insert(pages_.begin() + long(index), RefPtr<Node>(page));
  inner_->addChild(page);
  layoutPages();
}

void PageView::removePage(Node* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  RefPtr<Node> keep = *it;
  pages_.erase(it);
  inner_->removeChild(page);
  current_ = std::clamp(current_, 0, std::max(0, int(pages_.size()) - 1));
  restingPage_ = current_;
  layoutPages();
  inner_->setPosition(pageX(current_), 0);
}

void PageView::removeAllPages() {
  unschedule(kSlideTimer);
  moving_ = false;
  for (auto& p : pages_) inner_->removeChild(p.get());
  pages_.clear();
  current_ = restingPage_ = 0;
  inner_->setPosition(0, 0);
}

void PageView::layoutPages() {
  Size s = size();
  inner_->setSize(Size(s.width * float(std::max<size_t>(1, pages_.size())), s.height));
  for (size_t i = 0; i < pages_.size(); ++i) {
    Node* p = pages_[i].get();
    // A widget takes the view's size just while its own width or height is zero, so one sized here
    // earlier keeps that size when the view is resized later.
    if (dynamic_cast<Widget*>(p) && (p->size().width <= 0 || p->size().height <= 0)) p->setSize(s);
    // The page's lower-left corner at the page's place, whatever its anchor (layers already place
    // themselves by their corner).
    Vec2 offset = p->anchorIgnoredForPosition()
                      ? Vec2(0, 0)
                      : Vec2(p->anchor().x * p->size().width, p->anchor().y * p->size().height);
    p->setPosition(float(i) * s.width + offset.x, offset.y);
  }
}

void PageView::setSize(Size s) {
  ScrollContainer::setSize(s);
  if (!inner_) return;
  layoutPages();
  inner_->setPosition(pageX(current_), 0);
}

void PageView::setCurrentPage(int index) {
  unschedule(kSlideTimer);
  moving_ = false;
  if (pages_.empty()) return;
  current_ = restingPage_ = std::clamp(index, 0, int(pages_.size()) - 1);
  inner_->setPosition(pageX(current_), 0);
}

void PageView::scrollToPage(int index, float duration) {
  if (pages_.empty()) return;
  unschedule(kSlideTimer);
  // A drag or unfinished slide keeps the page it set out from: going from 0 to 1 and, before
  // arriving, on to 2 gives one turn event, for 2; going back to 0 gives none.
  if (!moving_) restingPage_ = current_;
  moving_ = true;
  current_ = std::clamp(index, 0, int(pages_.size()) - 1);
  float from = inner_->position().x, to = pageX(current_);
  if (duration <= 0 || from == to) {
    inner_->setPosition(to, 0);
    arrive();
    return;
  }
  // Held through a pointer because the lambda is not mutable and could not change a plain captured
  // float.
  auto elapsed = std::make_shared<float>(0.f);
  schedule(
      [this, from, to, duration, elapsed](float dt) {
        *elapsed += dt;
        float t = std::min(1.f, *elapsed / duration);
        inner_->setPosition(from + (to - from) * easeOut(t), 0);
        if (t >= 1) {
          unschedule(kSlideTimer);
          arrive();
        }
      },
      0, kSlideTimer);
}

void PageView::arrive() {
  moving_ = false;
  int left = restingPage_;
  restingPage_ = current_;
  if (current_ != left && onTurn_) {
    // The handler may drop the view or set another handler, so both are held until the call
    // returns.
    RefPtr<PageView> keep(this);
    TurnHandler handler = onTurn_;
    handler(this, current_);
  }
}

bool PageView::movesAlongView(Vec2 d) const {
  return pages_.size() > 0 && std::fabs(d.x) >= dragThreshold_ && std::fabs(d.x) >= std::fabs(d.y);
}

void PageView::dragBy(Vec2 d) {
  unschedule(kSlideTimer);
  if (!moving_) {
    restingPage_ = current_;
    moving_ = true;
  }
  // Three pages 400 wide keep the inner widget between -800 and 0, so a drag stops at the first
  // and last page.
  float minX = pageX(int(pages_.size()) - 1);
  inner_->setPosition(std::clamp(inner_->position().x + d.x, minX, 0.f), 0);
}

void PageView::dragFinished(const Touch& t) {
  float dx = t.location.x - dragStart_.x;
  // With the default threshold of 50, a dx of -50 turns to the next page and -49 settles back.
  int target = current_;
  if (dx <= -turnThreshold_ && current_ < int(pages_.size()) - 1) target = current_ + 1;
  else if (dx >= turnThreshold_ && current_ > 0) target = current_ - 1;
  scrollToPage(target, 0.25f);
}

void PageView::describe(NodeDescription& out) const {
  Widget::describe(out);
  out.kind = "PageView";
}

}  // namespace stage
