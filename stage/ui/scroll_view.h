#pragma once
// A window onto content larger than itself: the content lives in an inner container that the
// finger drags vertically, horizontally or both, never past its edges. The view cuts its content
// to its rectangle. Widgets inside keep working: a tap on a button in the list is a click, a
// drag that starts on it scrolls the list instead.
#include <functional>

#include "stage/ui/widget.h"

namespace stage {

enum class ScrollDirection { Vertical, Horizontal, Both };

class ScrollView : public ScrollContainer {
 public:
  static ScrollView* create();
  static ScrollView* create(Size viewSize, Size innerSize,
                            ScrollDirection direction = ScrollDirection::Vertical);
  bool init() override;

  void setDirection(ScrollDirection d) { direction_ = d; }
  ScrollDirection direction() const { return direction_; }

  // The content goes here (addChild on the view itself puts nodes above the content, unscrolled).
  Widget* innerContainer() const { return inner_.get(); }
  void addContent(Node* node);
  // Never smaller than the view; the content starts with its top at the view's top.
  void setInnerSize(Size s);
  Size innerSize() const { return inner_->size(); }

  // Where the inner container's lower-left corner is, in the view's units: x from
  // (view width - inner width) to 0, y from (view height - inner height) to 0.
  Vec2 innerPosition() const { return inner_->position(); }
  void setInnerPosition(Vec2 p);
  // Animated over duration seconds (0: at once).
  void scrollTo(Vec2 innerPosition, float duration);
  void scrollToTop(float duration = 0);
  void scrollToBottom(float duration = 0);
  void scrollToLeft(float duration = 0);
  void scrollToRight(float duration = 0);
  // 0 is the top (left), 100 the bottom (right).
  void scrollToPercentVertical(float percent, float duration = 0);
  void scrollToPercentHorizontal(float percent, float duration = 0);

  using ScrollHandler = std::function<void(ScrollView* sender)>;
  // Called whenever the content moved.
  void setOnScroll(ScrollHandler handler) { onScroll_ = std::move(handler); }


  void setSize(Size s) override;
  void describe(NodeDescription& out) const override;

 protected:
  bool movesAlongView(Vec2 delta) const override;
  void dragBy(Vec2 delta) override;
  void dragFinished(const Touch&) override {}

 private:
  Vec2 clamped(Vec2 p) const;
  void moveInnerTo(Vec2 p);

  RefPtr<Widget> inner_;
  ScrollDirection direction_ = ScrollDirection::Vertical;
  ScrollHandler onScroll_;
};

}  // namespace stage
