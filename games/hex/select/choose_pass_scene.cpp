#include "games/hex/select/choose_pass_scene.h"

#include <cmath>

#include "games/hex/common/pjlbx_common.h"
#include "games/hex/common/popup_pjlbx.h"
#include "games/hex/rules/hex_keys.h"
#include "games/hex/rules/progress.h"
#include "platform/zorvane_ad.h"
#include "stage/char_map_label.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/keyframe_node.h"

namespace {

constexpr const char* kTitles[pjlbx::kDifficulties] = {"levelsLayer/easy.png", "levelsLayer/medium.png",
                                                       "levelsLayer/hard.png", "levelsLayer/vantorChallenge.png"};
constexpr float kSlideStep = 38;

stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }
float visibleWidth() { return stage::Director::instance().designSize().width; }

}  // namespace

ChoosePassScene* ChoosePassScene::create() { return stage::makeAutoreleased<ChoosePassScene>(); }

bool ChoosePassScene::init() { return initList(ChoosePassLayer::create()); }

void ChoosePassScene::goBack() { pjlbx::openLevelSelection(); }

ChoosePassLayer* ChoosePassLayer::create() { return stage::makeAutoreleased<ChoosePassLayer>(); }

bool ChoosePassLayer::init() {
  if (!stage::Layer::init()) return false;
  setName("pjlbx_choose_pass_layer");
  setSize(stage::Director::instance().designSize());
  stage::TouchListener* touches = stage::listenTouches(this, true);
  touches->onBegan = [this](const stage::Touch& t) { return touchBegan(t); };
  touches->onMoved = [this](const stage::Touch& t) { touchMoved(t); };
  touches->onEnded = [this](const stage::Touch& t) { touchEnded(t); };
  touches->onCancelled = [this](const stage::Touch& t) { touchEnded(t); };
  build();
  return true;
}

void ChoosePassLayer::build() {
  unscheduleAll();
  removeAllChildren();
  pageNodes_.clear();
  level_ = pjlbx::currentLevel();
  passes_ = pjlbx::passCountOf(level_);
  pages_ = passes_ / pjlbx::kPassesPerPage;
  page_ = std::clamp(kv().getInt(pjlbx::keys::currentPage(level_), 0), 0, pages_ - 1);
  unlocked_ = pjlbx::unlockedPass(kv().getInt(pjlbx::keys::unlocked(level_), 0), passes_);

  const stage::Size visible = stage::Director::instance().designSize();
  pjlbx::addBackground(this);
  auto* title = stage::Sprite::create(kTitles[level_]);
  title->setPosition(visible.width / 2, visible.height * 0.935f);
  addChild(title, 3);
  auto* line = stage::Sprite::create("chooseLevelLayer/downLine.png");
  line->setPosition(visible.width / 2, visible.height * 0.9f);
  addChild(line, 3);
  auto* back = stage::Button::create("chooseLevelLayer/return.png");
  back->setAnchor(0.5f, 0.5f);
  back->setName("pjlbx_pass_return");
  back->setTag(kTagReturn);
  back->setPosition(visible.width * 0.1f, visible.height * 0.95f);
  back->setOnClick([](stage::Widget*) {
    pjlbx::playButtonSound();
    pjlbx::openLevelSelection();
  });
  addChild(back, 5);

  for (int k = 0; k < pages_; ++k) {
    auto* page = stage::Node::create();
    page->setName("pass_page_" + std::to_string(k));
    addChild(page, 3);
    pageNodes_.push_back(page);
  }
  for (int i = 0; i < passes_; ++i) addPassButton(pageNodes_[pjlbx::pageSlot(i).page], i);
  for (int k = 0; k < pages_; ++k) {
    auto* dot = stage::Sprite::create("levelsLayer/otherPage.png");
    dot->setName("img_cur_page_" + std::to_string(k));
    dot->setPosition(visible.width / 2 + (k + 1 - (pages_ + 1) / 2.0f) * 36, 200);
    addChild(dot, 3);
  }
  placePages();
}

void ChoosePassLayer::addPassButton(stage::Node* page, int i) {
  const pjlbx::PageSlot slot = pjlbx::pageSlot(i);
  const bool won = i < unlocked_, next = i == unlocked_;
  auto* button = stage::Button::create(won ? "levelsLayer/hadChallenge.png"
                                           : next ? "levelsLayer/canChallenge.png" : "levelsLayer/noChallenge.png");
  button->setAnchor(0.5f, 0.5f);
  button->setTag(i + kTagFirstPass);
  button->setName("pass_button_" + std::to_string(i + 1));
  button->setPosition(145 * slot.column + 142.5f, 200 + 165 * (5 - slot.row));
  // The layer tells taps from swipes itself.
  button->setTouchEnabled(false);
  page->addChild(button);
  const stage::Size s = button->size();
  const std::string number = std::to_string(i + 1);
  if (won) {
    auto* badge = stage::Sprite::create("gameLayer/numBottom.png");
    badge->setPosition(s.width - 11, s.height - 11);
    auto* digits = stage::CharMapLabel::create(number, "levelsLayer/levelsNum.png", 20, 28, '0');
    digits->setAnchor(0.5f, 0.5f);
    digits->setPosition(badge->size().width / 2, badge->size().height / 2);
    pjlbx::fitOnBadge(digits, badge);
    badge->addChild(digits);
    button->addChild(badge, 3);
    if (pjlbx::hasBox(i) && !kv().getBool(pjlbx::keys::boxOpen(level_, i), false)) {
      if (auto* box = stage::KeyframeNode::create("levelsLayer/boxAnimation/liubianxing baoxiang.ExportJson")) {
        static_cast<stage::Node*>(box)->setName("pjlbx_box_animation");
        box->setPosition(s.width / 2, s.height / 2);
        button->addChild(box, 2);
        box->play("open", 1);
      }
    } else {
      showMinTime(button, pjlbx::shownBestTime(kv().getInt(pjlbx::keys::bestTime(level_, i), 0)));
    }
  } else {
    auto* digits = stage::CharMapLabel::create(
        number, next ? "levelsLayer/canChallengeNum.png" : "levelsLayer/cantChallengeNum.png", 28, 40, '0');
    digits->setAnchor(0.5f, 0.5f);
    digits->setPosition(s.width / 2, s.height / 2);
    button->addChild(digits, 1);
    if (!next) {
      button->setEnabled(false);
      if (pjlbx::hasBox(i)) {
        auto* closed = stage::Sprite::create("levelsLayer/cantGet.png");
        closed->setName("pjlbx_closed_box");
        closed->setPosition(s.width / 2, s.height - 14);
        button->addChild(closed, 2);
      }
    }
  }
}

void ChoosePassLayer::showMinTime(stage::Node* button, int t) {
  const stage::Size s = button->size();
  auto* clock = stage::Sprite::create("levelsLayer/useTime.png");
  clock->setPosition(s.width / 2, s.height / 2 + 20);
  button->addChild(clock, 2);
  const int minutes = t / 60, seconds = t % 60;
  const std::string m = (t < 600 ? "0" : "") + std::to_string(minutes);
  const std::string sec = (seconds < 10 ? "0" : "") + std::to_string(seconds);
  const struct {
    const std::string text;
    float dx;
  } parts[] = {{m, -25}, {":", 0}, {sec, 25}};
  for (const auto& p : parts) {
    auto* label = stage::CharMapLabel::create(p.text, "levelsLayer/useTimeNum.png", 20, 28, '0');
    label->setAnchor(0.5f, 0.5f);
    label->setPosition(s.width / 2 + p.dx, s.height / 2 - 20);
    button->addChild(label, 2);
  }
}

void ChoosePassLayer::placePages() {
  const float w = visibleWidth();
  for (int k = 0; k < static_cast<int>(pageNodes_.size()); ++k) pageNodes_[k]->setPosition((k - page_) * w, 0);
  for (int k = 0; k < pages_; ++k)
    if (auto* dot = dynamic_cast<stage::Sprite*>(childByName("img_cur_page_" + std::to_string(k))))
      dot->setPicture(k == page_ ? "levelsLayer/curPage.png" : "levelsLayer/otherPage.png");
}

stage::Button* ChoosePassLayer::passButtonAt(float x, float y) const {
  for (stage::Node* page : pageNodes_)
    for (stage::Node* child : page->children())
      if (auto* b = dynamic_cast<stage::Button*>(child))
        if (b->isVisible() && b->containsWorldPoint(stage::Vec2(x, y))) return b;
  return nullptr;
}

bool ChoosePassLayer::touchBegan(const stage::Touch& t) {
  if (kv().getBool(pjlbx::keys::kHasPopup, false)) return false;
  startX_ = t.location.x;
  moved_ = false;
  unschedule("pjlbx_slide");
  return true;
}

void ChoosePassLayer::touchMoved(const stage::Touch& t) {
  if (!moved_) {
    moved_ = true;
    firstMoveX_ = t.location.x, firstMoveY_ = t.location.y;
  }
  for (stage::Node* page : pageNodes_) page->setPosition(page->x() + t.delta().x, page->y());
}

void ChoosePassLayer::touchEnded(const stage::Touch& t) {
  const float sinceFirstMove = std::hypot(t.location.x - firstMoveX_, t.location.y - firstMoveY_);
  if (pjlbx::isTap(sinceFirstMove, moved_)) {
    placePages();
    stage::Button* button = passButtonAt(t.location.x, t.location.y);
    if (button && button->isEnabled()) {
      const int tag = button->tag();
      if (tag >= kTagFirstPass && tag < passes_ + kTagFirstPass) {
        pjlbx::playButtonSound();
        choosePass(tag);
      }
    }
    return;
  }
  const int target = pjlbx::pageAfterSwipe(page_, pages_, t.location.x - startX_);
  if (target != page_) {
    page_ = target;
    kv().setInt(pjlbx::keys::currentPage(level_), page_);
  }
  slideToPage();
}

void ChoosePassLayer::slideToPage() {
  // The pages glide 38 px a step toward the page shown, then settle exactly on it.
  schedule([this](float) {
    if (pageNodes_.empty()) return unschedule("pjlbx_slide");
    const float target = -page_ * visibleWidth();
    const float now = pageNodes_[0]->x();
    const float left = target - now;
    if (std::fabs(left) <= kSlideStep) {
      unschedule("pjlbx_slide");
      placePages();
      return;
    }
    const float step = left > 0 ? kSlideStep : -kSlideStep;
    for (stage::Node* page : pageNodes_) page->setPosition(page->x() + step, page->y());
  }, 0.001f, "pjlbx_slide");
}

void ChoosePassLayer::choosePass(int tag) {
  const int pass = tag - kTagFirstPass;
  if (pjlbx::hasBox(pass) && pass < unlocked_ && !kv().getBool(pjlbx::keys::boxOpen(level_, pass), false)) {
    boxPass_ = pass + 1;
    showPopupGetBox(pjlbx::boxReward(pass + 1));
    return;
  }
  pjlbx::openPass(level_, pass);
}

void ChoosePassLayer::showPopupGetBox(int reward) {
  if (kv().getBool(pjlbx::keys::kHasPopup, false)) return;
  stage::Node* scene = parent();
  CommonPopupPjlbx* popup = scene ? pjlbx::createRewardPopup(reward, true) : nullptr;
  if (!popup) return;
  popup->setHandler([this](int tag) {
    if (tag == kTagGetBox) touchGetBox();
  });
  scene->addChild(popup, 20);
}

void ChoosePassLayer::touchGetBox() {
  auto& store = kv();
  pjlbx::collectGrantedHints();
  store.setBool(pjlbx::keys::boxOpen(level_, boxPass_ - 1), true);
  stage::Node* scene = parent();
  if (scene) scene->removeChildByName(pjlbx::kBoxLayerName);
  store.setBool(pjlbx::keys::kHasPopup, false);
  store.setBool(pjlbx::keys::kWatchVideo, false);
  // The list shows what the store holds: the opened box goes, whatever else is pending.
  build();
}
