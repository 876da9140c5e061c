#include "games/starlink/select/star_choose_pass_scene.h"

#include <cmath>

#include "games/starlink/common/star_common.h"
#include "games/starlink/rules/star_progress.h"
#include "platform/zorvane_common.h"
#include "stage/char_map_label.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace {

constexpr const char* kTitles[starlink::kDifficultyCount] = {
    "starLinkPassLayer/easy.png", "starLinkPassLayer/medium.png", "starLinkPassLayer/hard.png",
    "starLinkPassLayer/vantorChallenge.png", "starLinkPassLayer/hardest.png"};
constexpr float kSlideStep = 38;

float VisibleWidth() { return stage::Director::instance().designSize().width; }

}  // namespace

StarLinkChoosePassScene* StarLinkChoosePassScene::create() {
  return stage::makeAutoreleased<StarLinkChoosePassScene>();
}

bool StarLinkChoosePassScene::init() {
  if (!CBaseScene::init()) return false;
  starlink::Store().SetBool(starlink::keys::kIsGuide, false);
  starlink::Store().SetBool(starlink::keys::kHasPopup, false);
  auto* layer = StarLinkChoosePassLayer::create();
  if (!layer) return false;
  addChild(layer, 2);
  return true;
}

void StarLinkChoosePassScene::onBackKey() {
  if (starlink::Store().GetBool(starlink::keys::kHasPopup, false)) {
    removeChildByName(starlink::kBoxLayerName);
    starlink::Store().SetBool(starlink::keys::kHasPopup, false);
    return;
  }
  starlink::OpenLevelSelection();
}

StarLinkChoosePassLayer* StarLinkChoosePassLayer::create() {
  return stage::makeAutoreleased<StarLinkChoosePassLayer>();
}

bool StarLinkChoosePassLayer::init() {
  if (!stage::Layer::init()) return false;
  setName("star_link_choose_pass_layer");
  setSize(stage::Director::instance().designSize());
  stage::TouchListener* touches = stage::listenTouches(this, true);
  touches->onBegan = [this](const stage::Touch& t) { return touchBegan(t); };
  touches->onMoved = [this](const stage::Touch& t) { touchMoved(t); };
  touches->onEnded = [this](const stage::Touch& t) { touchEnded(t); };
  touches->onCancelled = [this](const stage::Touch& t) { touchEnded(t); };

  auto& store = starlink::Store();
  level_ = starlink::CurrentLevel();
  passes_ = starlink::PassCountOf(level_);
  if (passes_ < 1) passes_ = 1;
  pages_ = starlink::PageCount(passes_);
  page_ = starlink::StoredPage(store, level_, passes_);
  unlocked_ = starlink::PassesWon(store, level_, passes_);
  const stage::Size visible = stage::Director::instance().designSize();
  auto* bac = stage::Sprite::create(starlink::kBackground);
  bac->setPosition(visible.width / 2, visible.height / 2);
  addChild(bac, 0);
  auto* title = stage::Sprite::create(kTitles[level_]);
  title->setName("star_pass_title");
  title->setPosition(360, 1109);
  addChild(title, 3);
  auto* back = stage::Button::create("starLinkChooseLevelLayer/return.png");
  back->setName("star_pass_return");
  back->setTag(kTagReturn);
  back->setAnchor(0.5f, 0.5f);
  back->setPosition(70, 1200);
  back->setOnClick([](stage::Widget*) {
    starlink::PlayChooseSound();
    starlink::OpenLevelSelection();
  });
  addChild(back, 5);
  auto* help = stage::Button::create("starLinkPassLayer/btnHelp.png");
  help->setName("star_pass_help");
  help->setTag(kTagHelp);
  help->setAnchor(0.5f, 0.5f);
  help->setPosition(640, 1200);
  help->setOnClick([](stage::Widget*) {
    starlink::PlayChooseSound();
    starlink::Store().SetBool(starlink::keys::kIsGuide, true);
    starlink::OpenGame();
  });
  addChild(help, 5);
  for (int k = 0; k < pages_; ++k) {
    auto* page = stage::Node::create();
    page->setName("pass_page_" + std::to_string(k));
    addChild(page, 3);
    pageNodes_.push_back(page);
  }
  for (int i = 0; i < passes_; ++i) addPassButton(pageNodes_[starlink::PassSlotOf(i).page], i);
  if (pages_ > 1)
    for (int k = 0; k < pages_; ++k) {
      auto* dot = stage::Sprite::create("starLinkPassLayer/otherPage.png");
      dot->setName("img_cur_page_" + std::to_string(k));
      dot->setPosition(visible.width / 2 + (k + 1 - (pages_ + 1) / 2.0f) * 36, 80);
      addChild(dot, 3);
    }
  placePages();
  return true;
}

void StarLinkChoosePassLayer::addPassButton(stage::Node* page, int i) {
  const starlink::PassSlot slot = starlink::PassSlotOf(i);
  const bool won = i < unlocked_, next = i == unlocked_;
  auto* button = stage::Button::create(won    ? "starLinkPassLayer/hadChallenge.png"
                                       : next ? "starLinkPassLayer/canChallenge.png"
                                              : "starLinkPassLayer/noChallenge.png");
  button->setAnchor(0.5f, 0.5f);
  button->setTag(i + kTagFirstPass);
  button->setName("pass_button_" + std::to_string(i + 1));
  button->setPosition(slot.x, slot.y);
  button->setTouchEnabled(false);  // the layer tells taps from swipes itself
  if (!next && !won) button->setEnabled(false);
  page->addChild(button);
  const stage::Size s = button->size();
  auto* number = stage::CharMapLabel::create(std::to_string(i + 1), "starLinkPassLayer/levelsNum.png", 35, 50, '0');
  number->setAnchor(0.5f, 0.5f);
  number->setPosition(s.width / 2, s.height / 2 + 5);
  button->addChild(number, 1);
  if (next) {
    auto* mark = stage::Sprite::create("starLinkPassLayer/imgNew.png");
    mark->setName("star_pass_new");
    mark->setPosition(s.width - 15, s.height - 15);
    button->addChild(mark, 2);
  }
  auto& store = starlink::Store();
  if (store.GetInt(starlink::keys::kLastLevel, -1) == level_ && store.GetInt(starlink::keys::kLastPass, -1) == i) {
    auto* shown = stage::Sprite::create("starLinkPassLayer/imgPassShow.png");
    shown->setName("star_pass_last");
    shown->setPosition(s.width / 2, s.height / 2);
    button->addChild(shown, 3);
  }
}

void StarLinkChoosePassLayer::placePages() {
  const float w = VisibleWidth();
  for (int k = 0; k < static_cast<int>(pageNodes_.size()); ++k) pageNodes_[k]->setPosition((k - page_) * w, 0);
  for (int k = 0; k < pages_; ++k)
    if (auto* dot = dynamic_cast<stage::Sprite*>(childByName("img_cur_page_" + std::to_string(k))))
      dot->setPicture(k == page_ ? "starLinkPassLayer/curPage.png" : "starLinkPassLayer/otherPage.png");
}

stage::Button* StarLinkChoosePassLayer::passButtonAt(float x, float y) const {
  for (stage::Node* page : pageNodes_)
    for (stage::Node* child : page->children())
      if (auto* b = dynamic_cast<stage::Button*>(child))
        if (b->containsWorldPoint(stage::Vec2(x, y))) return b;
  return nullptr;
}

bool StarLinkChoosePassLayer::touchBegan(const stage::Touch& t) {
  startX_ = t.location.x;
  movedMost_ = 0;
  unschedule("star_slide");
  return true;
}

void StarLinkChoosePassLayer::touchMoved(const stage::Touch& t) {
  movedMost_ = std::max(movedMost_, std::hypot(t.location.x - t.start.x, t.location.y - t.start.y));
  for (stage::Node* page : pageNodes_) page->setPosition(page->x() + t.delta().x, page->y());
}

void StarLinkChoosePassLayer::touchEnded(const stage::Touch& t) {
  if (starlink::IsTap(movedMost_)) {
    placePages();
    stage::Button* button = passButtonAt(t.location.x, t.location.y);
    if (button && button->isEnabled()) {
      const int tag = button->tag();
      if (tag >= kTagFirstPass && tag < passes_ + kTagFirstPass) {
        starlink::PlayChooseSound();
        choosePass(tag - kTagFirstPass);
      }
    }
    return;
  }
  const int target = starlink::PageAfterSwipe(page_, pages_, t.location.x - startX_);
  if (target != page_) {
    page_ = target;
    starlink::Store().SetInt(starlink::keys::CurPage(level_), page_);
  }
  slideToPage();
}

void StarLinkChoosePassLayer::slideToPage() {
  // The pages glide 38 units a step toward the page shown, then settle exactly on it.
  schedule([this](float) {
    if (pageNodes_.empty()) return unschedule("star_slide");
    const float left = -page_ * VisibleWidth() - pageNodes_[0]->x();
    if (std::fabs(left) <= kSlideStep) {
      unschedule("star_slide");
      placePages();
      return;
    }
    const float step = left > 0 ? kSlideStep : -kSlideStep;
    for (stage::Node* page : pageNodes_) page->setPosition(page->x() + step, page->y());
  }, 0.001f, "star_slide");
}

bool StarLinkChoosePassLayer::choosePass(int pass) {
  starlink::StarMap map;
  if (!starlink::LoadPassMap(level_, pass, map)) {
    // Logged by the loader: the list stays, the player learns why nothing opened.
    zorvane::common::showToast(starlink::Text("star_link_pass_broken"));
    return false;
  }
  auto& store = starlink::Store();
  store.SetInt(starlink::keys::kChoosePass, pass);
  store.SetInt(starlink::keys::kLastLevel, level_);
  store.SetInt(starlink::keys::kLastPass, pass);
  starlink::OpenGame();
  return true;
}
