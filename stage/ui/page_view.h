#pragma once
// Pages side by side, one shown at a time. A horizontal swipe drags the pages with the finger;
// on release the view turns one page when the finger travelled at least the turn threshold
// (left for the next page, right for the previous one), else it settles back. The page-turn
// handler hears when the view comes to rest on a page other than the one it left.
#include <functional>
#include <vector>

#include "stage/ui/widget.h"

namespace stage {

class PageView : public ScrollContainer {
 public:
  static PageView* create();
  static PageView* create(Size size);
  bool init() override;

  // Every page is as large as the view (widgets without a size are given the view's size).
  void addPage(Node* page);
  // Many pages at the end, laid out once (adding them one by one lays out every page each time).
  void addPages(const std::vector<Node*>& pages);
  void insertPage(Node* page, size_t index);
  void removePage(Node* page);
  void removeAllPages();
  size_t pageCount() const { return pages_.size(); }
  Node* page(size_t index) const;
  const std::vector<RefPtr<Node>>& pages() const { return pages_; }

  // The page shown, or the one the view is settling on.
  int currentPage() const { return current_; }
  // Slides to the page over duration seconds (0: at once, still with the turn event).
  void scrollToPage(int index, float duration = 0.3f);
  // Shows the page at once, without the turn event (for setting a screen up).
  void setCurrentPage(int index);

  void setTurnThreshold(float units) { turnThreshold_ = units; }
  float turnThreshold() const { return turnThreshold_; }

  using TurnHandler = std::function<void(PageView* sender, int page)>;
  void setOnPageTurn(TurnHandler handler) { onTurn_ = std::move(handler); }

  Widget* innerContainer() const { return inner_.get(); }

  void setSize(Size s) override;
  void describe(NodeDescription& out) const override;

 protected:
  bool movesAlongView(Vec2 delta) const override;
  void dragBy(Vec2 delta) override;
  void dragFinished(const Touch& t) override;

 private:
  void layoutPages();
  float pageX(int index) const { return -float(index) * size().width; }
  void arrive();

  RefPtr<Widget> inner_;
  std::vector<RefPtr<Node>> pages_;
  int current_ = 0;
  int restingPage_ = 0;  // where the view was when the current movement began
  bool moving_ = false;
  float turnThreshold_ = 50;
  TurnHandler onTurn_;
};

}  // namespace stage
