#pragma once
// Items laid out in pages of a fixed number, one page shown at a time (a PageView), with a row of
// page dots. Only the page shown and its two neighbours hold their items: the others are empty
// until the view turns to them, so a list of a million items opens as fast as one of sixty.
//
// The items take no touches of their own: the grid tells a tap from a swipe by the caller's
// rule and hands the tapped item over; a swipe turns the page as a PageView does.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "stage/ui/page_view.h"

namespace stage {

class Sprite;

class PagedGrid : public PageView {
 public:
  // Makes item index (from 0): a node positioned in its page's coordinates. The grid adds it to
  // its page, items in index order.
  using ItemFactory = std::function<Node*(int index)>;
  // The path of one press, for the caller's tap rule.
  struct Press {
    Vec2 start, release;
    std::optional<Vec2> firstMove;  // where the finger was at its first move, if it moved
    float farthest = 0;             // the largest distance from the start
  };
  using TapRule = std::function<bool(const Press&)>;
  using TapHandler = std::function<void(int index, Node* item)>;
  using PageHandler = std::function<void(int page)>;

  // A grid the size of size with count items, perPage to a page (at least one page, even with no
  // items); page k is named pageName + k.
  static PagedGrid* create(Size size, int count, int perPage, ItemFactory make,
                           const std::string& pageName = "page_");
  bool init(Size size, int count, int perPage, ItemFactory make, const std::string& pageName);

  int itemCount() const { return count_; }
  int itemsPerPage() const { return perPage_; }
  // The item when its page holds its items (the page shown and its neighbours), else null.
  Node* item(int index) const;

  // Shows the page at once, filling it and its neighbours.
  void showPage(int page);

  // Page dots: named "<namePrefix><k>", at y, 36 apart and centred on the view, the picture
  // current for the page shown and other for the rest; only dots that lie on the view exist.
  // With whenOnePage false a single page shows no dot.
  void setPageDots(const std::string& current, const std::string& other, float y, bool whenOnePage,
                   const std::string& namePrefix = "img_cur_page_");

  void setTapRule(TapRule rule) { tapRule_ = std::move(rule); }
  void setOnTap(TapHandler handler) { onTap_ = std::move(handler); }
  // Heard as soon as a swipe chooses another page, before the view has slid there.
  void setOnPageChosen(PageHandler handler) { onPageChosen_ = std::move(handler); }

  void describe(NodeDescription& out) const override;

 protected:
  bool movesAlongView(Vec2 delta) const override;
  void dragBegan(const Touch& t) override;
  bool dragMoved(const Touch& t) override;
  void dragEnded(const Touch& t) override;

 private:
  void fillAround(int page);
  void fill(int page);
  void empty(int page);
  void updateDots();
  Node* itemAt(Vec2 world) const;

  int count_ = 0, perPage_ = 1;
  ItemFactory make_;
  std::vector<bool> filled_;
  TapRule tapRule_;
  TapHandler onTap_;
  PageHandler onPageChosen_;
  Press press_;
  struct Dots {
    std::string current, other, prefix;
    float y = 0;
    bool whenOnePage = true;
    std::vector<std::pair<int, Sprite*>> shown;  // page, its dot
  };
  std::optional<Dots> dots_;
};

}  // namespace stage
