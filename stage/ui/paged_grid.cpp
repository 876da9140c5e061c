/*
 * Builds an empty node for each page and makes items just for those near the page shown. init,
 * showPage, a finished turn and a swipe go through fillAround, with filled_ recording which pages
 * have been filled. dragEnded judges each press: a tap snaps the page back into place and passes
 * on the index of the item hit, while anything else goes to PageView's handling and may turn the
 * page.
 */
#include "stage/ui/paged_grid.h"

#include <algorithm>
#include <cmath>

#include "stage/sprite.h"

namespace stage {

namespace {
constexpr float kDotSpacing = 36;
}

PagedGrid* PagedGrid::create(Size size, int count, int perPage, ItemFactory make, const std::string& pageName) {
  return makeAutoreleased<PagedGrid>(size, count, perPage, std::move(make), pageName);
}

bool PagedGrid::init(Size size, int count, int perPage, ItemFactory make, const std::string& pageName) {
  if (!PageView::init()) return false;
  count_ = std::max(0, count);
  perPage_ = std::max(1, perPage);
  make_ = std::move(make);
  setSize(size);
  // Counted without overflow: a count near the top of an int still gives whole pages.
  const int pages = std::max(1, static_cast<int>((static_cast<int64_t>(count_) + perPage_ - 1) / perPage_));
  // 25 items at 10 a page give (25 + 9) / 10 = 3 flags. They are read by page number, so pages
  // must not be added or removed through PageView afterwards.
  filled_.assign(static_cast<size_t>(pages), false);
  std::vector<Node*> made;
  made.reserve(static_cast<size_t>(pages));
  for (int k = 0; k < pages; ++k) {
    // Plain nodes with their corner at the page's place: the items' coordinates are the page's.
    Node* page = Node::create();
    page->setName(pageName + std::to_string(k));
    made.push_back(page);
  }
  addPages(made);
  // The grid takes PageView's one turn handler for itself: setting another would stop the dots and
  // the filling on arrival.
  setOnPageTurn([this](PageView*, int page) {
    fillAround(page);
    updateDots();
  });
  showPage(0);
  return true;
}

Node* PagedGrid::item(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  const int k = index / perPage_;
  if (!filled_[static_cast<size_t>(k)]) return nullptr;
  // Items are the page's children in index order.
  const auto& items = page(static_cast<size_t>(k))->children();
  const size_t at = static_cast<size_t>(index - k * perPage_);
  return at < items.size() ? items[at] : nullptr;
}

void PagedGrid::showPage(int k) {
  setCurrentPage(k);
  fillAround(currentPage());
  updateDots();
}

// Empties before it fills, so at most three pages hold items: a jump from 0 to 5 clears 0 and 1,
// then fills 4, 5 and 6. fill ignores numbers outside the pages, such as -1.
void PagedGrid::fillAround(int k) {
  for (int p = 0; p < static_cast<int>(filled_.size()); ++p)
    if (filled_[static_cast<size_t>(p)] && std::abs(p - k) > 1) empty(p);
  for (int p = k - 1; p <= k + 1; ++p) fill(p);
}

void PagedGrid::fill(int k) {
  if (k < 0 || k >= static_cast<int>(filled_.size()) || filled_[static_cast<size_t>(k)]) return;
  filled_[static_cast<size_t>(k)] = true;
  Node* p = page(static_cast<size_t>(k));
  const int first = k * perPage_, last = std::min(count_, first + perPage_);
  // item() and the tap index both count children, so make_ has to return a node for each index to
  // keep them in step.
  for (int i = first; i < last; ++i)
    if (Node* item = make_ ? make_(i) : nullptr) p->addChild(item);
}

void PagedGrid::empty(int k) {
  filled_[static_cast<size_t>(k)] = false;
  page(static_cast<size_t>(k))->removeAllChildren();
}

void PagedGrid::setPageDots(const std::string& current, const std::string& other, float y, bool whenOnePage,
                            const std::string& namePrefix) {
  for (auto& [k, dot] : dots_ ? dots_->shown : std::vector<std::pair<int, Sprite*>>{}) dot->removeFromParent();
  dots_ = Dots{current, other, namePrefix, y, whenOnePage, {}};
  const int pages = static_cast<int>(filled_.size());
  if (pages < 2 && !whenOnePage) return;
  const float w = size().width;
  for (int k = 0; k < pages; ++k) {
    const float x = w / 2 + (k + 1 - (pages + 1) / 2.0f) * kDotSpacing;
    // Dots past the view's edges would never be seen: a long list makes only those on it.
    if (x < -kDotSpacing || x > w + kDotSpacing) {
      // x grows with k, so past the right edge no later dot can be on the view, while past the
      // left edge one still can.
      if (x > w + kDotSpacing) break;
      continue;
    }
    Sprite* dot = Sprite::create(other);
    dot->setName(namePrefix + std::to_string(k));
    dot->setPosition(x, y);
    // Added to the grid and not to the inner widget, so the dots stay still while the pages slide.
    addChild(dot);
    dots_->shown.push_back({k, dot});
  }
  updateDots();
}

void PagedGrid::updateDots() {
  if (!dots_) return;
  for (auto& [k, dot] : dots_->shown) dot->setPicture(k == currentPage() ? dots_->current : dots_->other);
}

bool PagedGrid::movesAlongView(Vec2 delta) const {
  // The pages follow the finger from its first move, whichever way it goes.
  return pageCount() > 0 && (delta.x != 0 || delta.y != 0);
}

void PagedGrid::dragBegan(const Touch& t) {
  press_ = Press{t.location, t.location, std::nullopt, 0};
  PageView::dragBegan(t);
}

bool PagedGrid::dragMoved(const Touch& t) {
  if (!press_.firstMove) press_.firstMove = t.location;
  const Vec2 d = t.location - press_.start;
  // A finger that goes 40 out and returns to its start still counts as 40, so the default rule
  // takes it for no tap.
  press_.farthest = std::max(press_.farthest, std::hypot(d.x, d.y));
  return PageView::dragMoved(t);
}

void PagedGrid::dragEnded(const Touch& t) {
  if (!touchDown_) return;
  press_.release = t.location;
  const bool tap = tapRule_ ? tapRule_(press_) : press_.farthest < 3;
  if (tap) {
    // A tap does not reach PageView::dragEnded, so the press is closed here.
    touchDown_ = false;
    dragging_ = false;
    // Back on the page exactly, then the item under the finger.
    setCurrentPage(currentPage());
    if (Node* item = itemAt(t.location)) {
      const int k = currentPage();
      const auto& items = page(static_cast<size_t>(k))->children();
      const int at = static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
      if (onTap_) {
        RefPtr<PagedGrid> keep(this);
        TapHandler handler = onTap_;
        handler(k * perPage_ + at, item);
      }
    }
    return;
  }
  const int before = currentPage();
  PageView::dragEnded(t);
  // The current page is already the slide's target, so its neighbours are filled before the view
  // arrives. The page left is one of them and keeps its items while it slides out.
  if (currentPage() != before) {
    fillAround(currentPage());
    if (onPageChosen_) onPageChosen_(currentPage());
  }
}

Node* PagedGrid::itemAt(Vec2 world) const {
  const int k = currentPage();
  if (k < 0 || k >= static_cast<int>(filled_.size()) || !filled_[static_cast<size_t>(k)]) return nullptr;
  // Where items overlap, the first in child order wins.
  for (Node* child : page(static_cast<size_t>(k))->children())
    if (child->isVisible() && child->containsWorldPoint(world)) return child;
  return nullptr;
}

void PagedGrid::describe(NodeDescription& out) const {
  PageView::describe(out);
  out.kind = "PagedGrid";
}

}  // namespace stage
