/*
 * Builds two touch-driven widgets from plain nodes. Each init() creates the child nodes and
 * registers a touch listener whose callbacks do the work: the button swaps its look and calls
 * onClick, and the page view drags a strip of pages, then lets scrollToPage() settle it. The child
 * pointers are null until init() has run, so create() is the way to get a usable object.
 */
#include "desktop/demo_widgets.h"

#include <algorithm>

#include "stage/actions.h"
#include "stage/clipping_node.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/ease.h"
#include "stage/input.h"

namespace desktop {

using namespace stage;

DemoButton* DemoButton::create(const std::string& picture, const std::string& pressedPicture,
                               const std::string& title) {
  auto* b = new DemoButton();
  b->init(picture, pressedPicture, title);
  b->autorelease();
  return b;
}

bool DemoButton::init(const std::string& picture, const std::string& pressedPicture,
                      const std::string& title) {
  picture_ = picture;
  pressed_ = pressedPicture;
  face_ = Sprite::create(picture);
  // The size comes from the normal picture and is not updated when the pressed one is shown. It
  // must be set before the children are centred by it.
  setSize(face_->size());
  setAnchor(Vec2(0.5f, 0.5f));
  face_->setPosition(size().width / 2, size().height / 2);
  addChild(face_);
  title_ = Label::create(title, 34);
  title_->setPosition(size().width / 2, size().height / 2);
  addChild(title_, 1);
  TouchListener* l = listenTouches(this, true);
  l->onBegan = [this](const Touch& t) {
    if (!containsWorldPoint(t.location)) return false;
    showPressed(true);
    return true;
  };
  l->onMoved = [this](const Touch& t) { showPressed(containsWorldPoint(t.location)); };
  l->onEnded = [this](const Touch& t) {
    // The normal look and scale return before the hit test and the callback, so onClick finds the
    // button already at rest. An empty onClick is skipped, since calling it would throw.
    showPressed(false);
    if (containsWorldPoint(t.location) && onClick) onClick();
  };
  l->onCancelled = [this](const Touch&) { showPressed(false); };
  return true;
}

void DemoButton::showPressed(bool pressed) {
  face_->setPicture(pressed ? pressed_ : picture_);
  setScale(pressed ? 0.96f : 1.f);
}

void DemoButton::setTitle(const std::string& title) { title_->setText(title); }

void DemoButton::describe(NodeDescription& out) const {
  out.kind = "Button";
  out.picture = picture_;
  out.text = title_->text();
}

DemoPageView* DemoPageView::create(Size size) {
  auto* p = new DemoPageView();
  p->init(size);
  p->autorelease();
  return p;
}

bool DemoPageView::init(Size size) {
  setSize(size);
  setAnchor(Vec2(0.5f, 0.5f));
  DrawNode* window = DrawNode::create();
  window->drawRect(Vec2(0, 0), Vec2(size.width, size.height), Color4B(255, 255, 255, 255));
  ClippingNode* clip = ClippingNode::create(window);
  clip->setSize(size);
  addChild(clip);
  strip_ = Node::create();
  clip->addChild(strip_);
  TouchListener* l = listenTouches(this, true);
  l->onBegan = [this](const Touch& t) {
    if (!containsWorldPoint(t.location)) return false;
    // A slide still running would fight the finger. The drag then starts from wherever the strip
    // was caught, not from a page boundary.
    strip_->stopAllActions();
    startX_ = strip_->x();
    return true;
  };
  // The strip may be pulled past the first or last page here; scrollToPage() brings it back on
  // release.
  l->onMoved = [this](const Touch& t) { strip_->setX(startX_ + (t.location.x - t.start.x)); };
  l->onEnded = [this](const Touch& t) {
    float dx = t.location.x - t.start.x;
    // A turn needs a drag of more than 15% of the width. At width 600 that is 90: a dx of -100
    // goes to the next page, -80 slides back to the current one.
    int target = current_;
    if (dx < -this->size().width * 0.15f) target = current_ + 1;
    if (dx > this->size().width * 0.15f) target = current_ - 1;
    scrollToPage(target);
  };
  l->onCancelled = [this](const Touch&) { scrollToPage(current_); };
  return true;
}

void DemoPageView::addPage(Node* page) {
  page->setAnchor(Vec2(0, 0));
  // The old count is the new page's index, so at width 600 the third page lands at x = 1200.
  page->setPosition(float(count_) * size().width, 0);
  strip_->addChild(page);
  ++count_;
}

void DemoPageView::scrollToPage(int index) {
  // The inner max keeps the upper bound at 0 when there are no pages, as std::clamp needs bounds
  // in order.
  index = std::clamp(index, 0, std::max(0, count_ - 1));
  // Compared before current_ is overwritten. The slide runs even without a turn, to undo a short
  // drag, but the callback is called just for a real turn, as the slide starts.
  bool turned = index != current_;
  current_ = index;
  strip_->stopAllActions();
  strip_->runAction(Ease::create(MoveTo::create(0.3f, Vec2(-float(index) * size().width, 0)), Easing::Out, 3));
  if (turned && onPageTurned) onPageTurned(index);
}

void DemoPageView::describe(NodeDescription& out) const {
  out.kind = "PageView";
  out.text = std::to_string(current_ + 1) + "/" + std::to_string(count_);
}

}  // namespace desktop
