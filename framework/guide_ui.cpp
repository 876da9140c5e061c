/*
 * Builds a full-screen layer of picture pages in a pager and turns taps into page steps, ending
 * with one callback to the owner. Both create() forms lead to build(), which makes the pager, the
 * pages, the dots and the highlight in that order, since each step uses what came before. A tap
 * asks the pager to slide; the pager's page-turn callback then sets the current page and redraws
 * the highlight over its dot. The guide ends once, by a tap on the last page or from onEnter()
 * when there are no pages.
 */
#include "framework/guide_ui.h"

#include <algorithm>
#include <cstdio>

#include "stage/data/file_utils.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/sprite.h"
#include "stage/ui/page_view.h"
#include "stage/ui/panel.h"
#include "util/log.h"

namespace {
constexpr const char* kTag = "guide";
// The dots are quiet (ink at a third), the highlight above the dot of the page shown is loud
// (the primary blue in a white ring), so the page shown reads at once on light and dark pictures.
const stage::Color4B kDotColour(0x22, 0x30, 0x4A, 90);
const stage::Color4B kHighlightColour(0x3D, 0x6F, 0xE0, 255);
const stage::Color4B kHighlightRing(255, 255, 255, 255);
constexpr float kHighlightRingWidth = 3.f;
constexpr float kSlideSeconds = 0.25f;
}  // namespace

CGuideUI* CGuideUI::create(const std::string& folder, EndCallback onEnd, const std::string& /*closePicture*/,
                           const std::string& extension) {
  CGuideUI* guide = new CGuideUI();
  if (!guide->initWithFolder(folder, std::move(onEnd), extension)) {
    delete guide;
    return nullptr;
  }
  guide->autorelease();
  return guide;
}

CGuideUI* CGuideUI::create(const std::vector<std::string>& pictures, EndCallback onEnd,
                           const std::string& /*closePicture*/) {
  CGuideUI* guide = new CGuideUI();
  if (!guide->initWithPictures(pictures, std::move(onEnd))) {
    delete guide;
    return nullptr;
  }
  guide->autorelease();
  return guide;
}

std::vector<std::string> CGuideUI::folderPictures(const std::string& folder, const std::string& extension) {
  // "help" and "help/" both lead to "help/1.png"; an empty folder becomes "/", so back() is not
  // called on an empty string.
  std::string prefix = folder.empty() ? "/" : folder;
  if (prefix.back() != '/') prefix += '/';
  std::vector<std::string> out;
  auto& files = stage::FileUtils::instance();
  for (int i = 1; i <= kMaxPages; ++i) {
    std::string name = prefix + std::to_string(i) + "." + extension;
    if (!files.isFileExist(name)) break;
    out.push_back(std::move(name));
  }
  return out;
}

stage::Vec2 CGuideUI::dotPositionFor(int index, int count, stage::Size visible) {
  // The integer half puts dot count / 2 on the centre line: 3 dots sit at offsets -45, 0, 45 and 4
  // dots at -90, -45, 0, 45.
  const int half = count / 2;
  return stage::Vec2(visible.width / 2 + static_cast<float>(index - half) * kDotSpacing, visible.height / 20);
}

bool CGuideUI::initWithFolder(const std::string& folder, EndCallback onEnd, const std::string& extension) {
  if (!stage::Layer::init()) return false;
  onEnd_ = std::move(onEnd);
  const std::vector<std::string> pictures = folderPictures(folder, extension);
  // No pictures still counts as success: onEnter() then ends the guide and the owner gets its
  // callback, which a null guide could not deliver.
  if (pictures.empty()) TLOGW(kTag, "no guide pictures in \"%s\" (*.%s); the guide ends at once", folder.c_str(), extension.c_str());
  build(pictures, 1);
  return true;
}

bool CGuideUI::initWithPictures(const std::vector<std::string>& pictures, EndCallback onEnd) {
  if (!stage::Layer::init()) return false;
  onEnd_ = std::move(onEnd);
  build(pictures, 0);
  return true;
}

void CGuideUI::build(const std::vector<std::string>& pictures, int firstPanelNumber) {
  visible_ = stage::Director::instance().designSize();
  setSize(visible_);
  pager_ = stage::PageView::create(visible_);
  pager_->setName(kPagerName);
  pager_->setPosition(0, 0);
  // current_ changes only here, so during a slide it may lag behind the page the pager is heading
  // for; onTap() therefore asks the pager itself.
  pager_->setOnPageTurn([this](stage::PageView*, int page) {
    current_ = page;
    moveHighlight();
  });
  addChild(pager_, 0);
  // Panel tags follow the source: from 1 for a folder, matching the file names, and from 0 for a
  // list, matching the page index.
  for (size_t k = 0; k < pictures.size(); ++k) addPage(pictures[k], firstPanelNumber + static_cast<int>(k));
  addDots();
  moveHighlight();
}

void CGuideUI::addPage(const std::string& picture, int panelNumber) {
  stage::Panel* panel = stage::Panel::create(visible_);
  panel->setTag(panelNumber);
  panel->setTouchEnabled(true);
  // A touch that the pager took over for a swipe is cancelled, so only a tap ends here.
  panel->setOnTouch([this](stage::Widget* sender, stage::WidgetTouch phase, const stage::Touch& t) {
    if (phase == stage::WidgetTouch::Ended && sender->hitTest(t.location)) onTap();
  });
  stage::Sprite* image = stage::Sprite::create(picture);
  const stage::Size size = image->size();
  // A picture that could not be loaded has no size to stretch: the page stays empty.
  if (size.width > 0 && size.height > 0) {
    // Each axis has its own scale, so the picture fills the page without keeping its proportions:
    // 360x640 on 720x960 is scaled by 2 and 1.5.
    image->setAnchor(0, 0);
    image->setPosition(0, 0);
    image->setScale(visible_.width / size.width, visible_.height / size.height);
    panel->addChild(image);
  } else {
    TLOGW(kTag, "guide picture \"%s\" is missing; its page stays empty", picture.c_str());
  }
  pager_->addPage(panel);
  // Counted even when the picture is missing, so the dots and the last-page test agree with the
  // pager.
  ++pageCount_;
}

void CGuideUI::addDots() {
  const int count = pageCount();
  for (int i = 0; i < count; ++i) {
    const stage::Vec2 at = dotPositionFor(i, count, visible_);
    stage::DrawNode* dot = stage::DrawNode::create();
    dot->drawCircle(stage::Vec2(0, 0), kDotRadius, kDotColour);
    dot->setPosition(at);
    dot->setTag(i);
    dot->setName(kDotName);
    addChild(dot, 1);
    dots_[i] = at;
  }
}

void CGuideUI::moveHighlight() {
  if (highlight_) {
    highlight_->removeFromParent();
    highlight_ = nullptr;
  }
  auto it = dots_.find(current_);
  if (it == dots_.end()) return;
  highlight_ = stage::DrawNode::create();
  highlight_->drawCircle(stage::Vec2(0, 0), kDotRadius + kHighlightRingWidth, kHighlightRing);
  highlight_->drawCircle(stage::Vec2(0, 0), kDotRadius, kHighlightColour);
  highlight_->setPosition(it->second);
  highlight_->setName(kHighlightName);
  addChild(highlight_, 2);
}

stage::Vec2 CGuideUI::dotPosition(int page) const {
  auto it = dots_.find(page);
  return it == dots_.end() ? stage::Vec2() : it->second;
}

void CGuideUI::scrollToPage(int page) {
  // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (pageCount_ == 0) return;
  pager_->scrollToPage(std::clamp(page, 0, pageCount_ - 1), kSlideSeconds);
}

void CGuideUI::onTap() {
  if (ended_) return;
  // The page the pager shows or is settling on: a second quick tap goes one page further.
  const int page = pager_->currentPage();
  if (page < pageCount_ - 1) {
    scrollToPage(page + 1);
  } else {
    end();
  }
}

void CGuideUI::end() {
  if (ended_) return;
  // Set before the callback runs, so a call back into end() from there returns at once.
  ended_ = true;
  setVisible(false);
  // The owner usually removes the guide here; keep it alive until the call is over.
  stage::RefPtr<CGuideUI> keep(this);
  if (onEnd_) {
    // Runs a copy, because the callback may call setEndCallback() and so replace the function
    // being executed.
    EndCallback onEnd = onEnd_;
    onEnd();
  }
}

void CGuideUI::onEnter() {
  stage::Layer::onEnter();
  // Deferred to the next frame, so the owner's callback does not remove the guide while it is
  // still entering the scene.
  if (pageCount() == 0 && !ended_) scheduleOnce([this](float) { end(); }, 0, "guide_empty_end");
}
