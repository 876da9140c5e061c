#pragma once
// Small stand-ins for a button and a page view, built from the core nodes, for the demo.
#include <functional>
#include <string>

#include "stage/label.h"
#include "stage/layer.h"
#include "stage/sprite.h"

namespace desktop {

// A picture with a title that acts when a touch is released on it.
class DemoButton : public stage::Node {
 public:
  static DemoButton* create(const std::string& picture, const std::string& pressedPicture,
                            const std::string& title);
  bool init(const std::string& picture, const std::string& pressedPicture, const std::string& title);
  void setTitle(const std::string& title);
  const std::string& title() const { return title_->text(); }
  std::function<void()> onClick;
  void describe(stage::NodeDescription& out) const override;

 private:
  void showPressed(bool pressed);
  stage::Sprite* face_ = nullptr;
  stage::Label* title_ = nullptr;
  std::string picture_, pressed_;
};

// Pages side by side in a window of the view's size; a swipe turns to the next or previous page.
class DemoPageView : public stage::Node {
 public:
  static DemoPageView* create(stage::Size size);
  bool init(stage::Size size);
  void addPage(stage::Node* page);
  int currentPage() const { return current_; }
  int pageCount() const { return count_; }
  void scrollToPage(int index);
  std::function<void(int)> onPageTurned;
  void describe(stage::NodeDescription& out) const override;

 private:
  stage::Node* strip_ = nullptr;
  int current_ = 0;
  int count_ = 0;
  float startX_ = 0;
};

}  // namespace desktop
