#include "framework/guide_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "stage/actions.h"
#include "stage/data/file_utils.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/ease.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "util/log.h"

namespace {
constexpr const char* kTag = "guide";
// The dots and the highlight above the dot of the page shown.
const stage::Color4B kDotColour(40, 40, 40, 255);
const stage::Color4B kHighlightColour(80, 80, 120, 255);
// A finger that moves less than this is a tap; a swipe must cover this share of the width.
constexpr float kTapSlop = 12.f;
constexpr float kSwipeShare = 0.15f;
constexpr float kSlideSeconds = 0.25f;
constexpr int kSlideActionTag = 0x6d01;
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
  const int half = count / 2;
  return stage::Vec2(visible.width / 2 + static_cast<float>(index - half) * kDotSpacing, visible.height / 20);
}

bool CGuideUI::initWithFolder(const std::string& folder, EndCallback onEnd, const std::string& extension) {
  if (!stage::Layer::init()) return false;
  onEnd_ = std::move(onEnd);
  const std::vector<std::string> pictures = folderPictures(folder, extension);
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
  pager_ = stage::Node::create();
  pager_->setName(kPagerName);
  pager_->setAnchor(0, 0);
  pager_->setSize(stage::Size(visible_.width * std::max<size_t>(1, pictures.size()), visible_.height));
  pager_->setPosition(0, 0);
  addChild(pager_, 0);
  for (size_t k = 0; k < pictures.size(); ++k) addPage(pictures[k], firstPanelNumber + static_cast<int>(k));
  addDots();
  moveHighlight();
  listenForTouches();
}

void CGuideUI::addPage(const std::string& picture, int panelNumber) {
  stage::Node* panel = stage::Node::create();
  panel->setAnchor(0, 0);
  panel->setSize(visible_);
  panel->setTag(panelNumber);
  panel->setPosition(visible_.width * static_cast<float>(pages_.size()), 0);
  stage::Sprite* image = stage::Sprite::create(picture);
  const stage::Size size = image->size();
  // A picture that could not be loaded has no size to stretch: the page stays empty.
  if (size.width > 0 && size.height > 0) {
    image->setAnchor(0, 0);
    image->setPosition(0, 0);
    image->setScale(visible_.width / size.width, visible_.height / size.height);
    panel->addChild(image);
  } else {
    TLOGW(kTag, "guide picture \"%s\" is missing; its page stays empty", picture.c_str());
  }
  pager_->addChild(panel);
  pages_.push_back(panel);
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
  const int count = pageCount();
  if (count == 0) return;
  page = std::clamp(page, 0, count - 1);
  pager_->stopActionByTag(kSlideActionTag);
  stage::Action* slide = stage::Ease::create(
      stage::MoveTo::create(kSlideSeconds, stage::Vec2(-visible_.width * static_cast<float>(page), 0)),
      stage::Easing::Out, 2.f);
  slide->setTag(kSlideActionTag);
  pager_->runAction(slide);
  if (page != current_) {
    current_ = page;
    moveHighlight();
  }
}

void CGuideUI::listenForTouches() {
  stage::TouchListener* touch = stage::listenTouches(this, true);
  touch->onBegan = [this](const stage::Touch& t) {
    if (ended_) return false;
    dragStartX_ = pager_->x();
    pager_->stopActionByTag(kSlideActionTag);
    return true;
  };
  touch->onMoved = [this](const stage::Touch& t) {
    const float dx = t.location.x - t.start.x;
    const float farthest = -visible_.width * static_cast<float>(std::max(0, pageCount() - 1));
    // Past the first or the last page the strip only gives a little.
    float x = dragStartX_ + dx;
    if (x > 0) x *= 0.3f;
    if (x < farthest) x = farthest + (x - farthest) * 0.3f;
    pager_->setX(x);
  };
  touch->onEnded = [this](const stage::Touch& t) {
    const float dx = t.location.x - t.start.x;
    const float dy = t.location.y - t.start.y;
    if (std::fabs(dx) < kTapSlop && std::fabs(dy) < kTapSlop) {
      onTap();
      return;
    }
    int page = current_;
    if (dx <= -visible_.width * kSwipeShare) ++page;
    if (dx >= visible_.width * kSwipeShare) --page;
    scrollToPage(page);
  };
  touch->onCancelled = [this](const stage::Touch&) { scrollToPage(current_); };
}

void CGuideUI::onTap() {
  if (current_ < pageCount() - 1) {
    scrollToPage(current_ + 1);
  } else {
    end();
  }
}

void CGuideUI::end() {
  if (ended_) return;
  ended_ = true;
  setVisible(false);
  // The owner usually removes the guide here; keep it alive until the call is over.
  stage::RefPtr<CGuideUI> keep(this);
  if (onEnd_) {
    EndCallback onEnd = onEnd_;
    onEnd();
  }
}

void CGuideUI::onEnter() {
  stage::Layer::onEnter();
  if (pageCount() == 0 && !ended_) scheduleOnce([this](float) { end(); }, 0, "guide_empty_end");
}
