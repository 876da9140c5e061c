#pragma once
// The picture guide: first-time instructions as full-screen pictures that the player pages
// through by tapping (one page on; the last page ends the guide) or by swiping, with a row of
// dots that marks the page shown.
//
// The owner adds the guide to its scene and removes it in the end callback; the guide itself only
// hides when it ends. A guide without any page ends as soon as it is shown (the next frame), so
// an owner that waits for the end (a game paused behind it) never waits for ever.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "stage/layer.h"

namespace stage {
class DrawNode;
class PageView;
}

class CGuideUI : public stage::Layer {
 public:
  using EndCallback = std::function<void()>;

  // Pictures "<folder>/1.<extension>", "2.<extension>", ... up to 100, ending at the first that
  // does not exist. closePicture is accepted for callers that pass one; no close button shows.
  static CGuideUI* create(const std::string& folder, EndCallback onEnd, const std::string& closePicture,
                          const std::string& extension);
  // One page per path, in order, existing or not (a missing picture gives an empty page).
  static CGuideUI* create(const std::vector<std::string>& pictures, EndCallback onEnd,
                          const std::string& closePicture);
  bool initWithFolder(const std::string& folder, EndCallback onEnd, const std::string& extension);
  bool initWithPictures(const std::vector<std::string>& pictures, EndCallback onEnd);

  void setEndCallback(EndCallback onEnd) { onEnd_ = std::move(onEnd); }

  int pageCount() const { return pageCount_; }
  int currentPage() const { return current_; }
  // Slides to page (clamped); the dot highlight follows when the pager arrives.
  void scrollToPage(int page);
  // The dot of page; (0, 0) for a page that does not exist.
  stage::Vec2 dotPosition(int page) const;
  bool hasEnded() const { return ended_; }

  // The pictures a folder guide shows.
  static std::vector<std::string> folderPictures(const std::string& folder, const std::string& extension);
  // Where the dot of page index sits among count dots on a visible area of that size.
  static stage::Vec2 dotPositionFor(int index, int count, stage::Size visible);

  void onEnter() override;

  static constexpr int kMaxPages = 100;
  static constexpr float kDotRadius = 10.f;
  static constexpr float kDotSpacing = 45.f;
  // Names of the parts, for tests and scripts.
  static constexpr const char* kPagerName = "GuidePager";
  static constexpr const char* kHighlightName = "GuideHighlight";
  static constexpr const char* kDotName = "GuideDot";

 private:
  void build(const std::vector<std::string>& pictures, int firstPanelNumber);
  void addPage(const std::string& picture, int panelNumber);
  void addDots();
  void moveHighlight();
  void onTap();
  void end();

  EndCallback onEnd_;
  stage::PageView* pager_ = nullptr;
  int pageCount_ = 0;
  std::map<int, stage::Vec2> dots_;     // page index -> dot position
  stage::DrawNode* highlight_ = nullptr;
  stage::Size visible_;
  int current_ = 0;
  bool ended_ = false;
};
