/*
 * Shows the passes of the current difficulty as a paged grid and opens whichever one is tapped.
 * build() reads the difficulty, its pass count and the won count into members, and the grid then
 * asks makePassButton() for its buttons, which are drawn from those members and the key-value
 * store. A tap comes back through tapped() and choosePass(), which either start the pass or offer
 * the reward of an unopened box. Collecting that reward writes to the store and runs build()
 * again, so the store, not the buttons on screen, holds the state of the list.
 */
#include "games/hex/select/choose_pass_scene.h"

#include <algorithm>
#include <cmath>

#include "games/hex/common/pjlbx_common.h"
#include "games/hex/common/popup_pjlbx.h"
#include "games/hex/rules/hex_keys.h"
#include "games/hex/rules/progress.h"
#include "platform/zorvane_ad.h"
#include "shell/empty_list_note.h"
#include "stage/char_map_label.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/keyframe_node.h"
#include "stage/ui/paged_grid.h"

namespace {

// Indexed by level_, so the order must follow the difficulty numbers. An entry left out would be a
// null picture name.
constexpr const char* kTitles[pjlbx::kDifficulties] = {"levelsLayer/easy.png", "levelsLayer/medium.png",
                                                       "levelsLayer/hard.png", "levelsLayer/vantorChallenge.png"};

stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }

}  // namespace

ChoosePassScene* ChoosePassScene::create() { return stage::makeAutoreleased<ChoosePassScene>(); }

bool ChoosePassScene::init() { return initList(ChoosePassLayer::create()); }

void ChoosePassScene::goBack() { pjlbx::openLevelSelection(); }

ChoosePassLayer* ChoosePassLayer::create() { return stage::makeAutoreleased<ChoosePassLayer>(); }

bool ChoosePassLayer::init() {
  if (!stage::Layer::init()) return false;
  setName(pjlbx::kPassListLayerName);
  setSize(stage::Director::instance().designSize());
  build();
  return true;
}

// Without a grid, as on a difficulty that has no passes, the answer is page 0.
int ChoosePassLayer::currentPage() const { return grid_ ? grid_->currentPage() : 0; }

// Can run again on a layer already on screen. The old children go first, and grid_ is cleared at
// once because it pointed to one of them; both early returns below leave it null.
void ChoosePassLayer::build() {
  unscheduleAll();
  removeAllChildren();
  grid_ = nullptr;
  level_ = pjlbx::currentLevel();
  passes_ = pjlbx::passCountOf(level_);
  // The saved page and the saved unlock count are each passed on with today's pass count, since
  // the count may differ from the one they were saved under.
  const int page = pjlbx::shownPage(kv().getInt(pjlbx::keys::currentPage(level_), 0), passes_);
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
  if (passes_ < 1) {
    showNoPasses();
    return;
  }

  grid_ = stage::PagedGrid::create(visible, passes_, pjlbx::kPassesPerPage,
                                   [this](int i) { return makePassButton(i); }, "pass_page_");
  if (!grid_) return;
  // A tap: the finger moved less than 3 px from its first move to the release, or not at all.
  grid_->setTapRule([](const stage::PagedGrid::Press& p) {
    // With no move recorded the distance runs from the release to itself and is 0, and the flag
    // tells isTap() which case it has. A first move at (100, 200) and a release at (102, 201) give
    // about 2.24, which is still a tap.
    const stage::Vec2 from = p.firstMove.value_or(p.release);
    return pjlbx::isTap(std::hypot(p.release.x - from.x, p.release.y - from.y), p.firstMove.has_value());
  });
  grid_->setOnTap([this](int, stage::Node* item) { tapped(item); });
  // Saved under the key of this difficulty, the same one build() reads, so a rebuild after opening
  // a box comes back to the page the player chose.
  grid_->setOnPageChosen([this](int k) { kv().setInt(pjlbx::keys::currentPage(level_), k); });
  grid_->setPageDots("levelsLayer/curPage.png", "levelsLayer/otherPage.png", 200, true);
  grid_->showPage(page);
  addChild(grid_, 3);
}

void ChoosePassLayer::showNoPasses() {
  // A level pack in use that brought no passes of this difficulty: the list says so instead of
  // offering passes that cannot open. The title and the way back stay; in the title's ink.
  shell::AddEmptyListNote(this, {pjlbx::text("pjlbx_no_passes"), pjlbx::text("pjlbx_no_passes_detail"),
                                 stage::Color4B(38, 72, 160, 255), stage::Color4B(112, 122, 148, 255), kNoPassesName});
}

stage::Node* ChoosePassLayer::makePassButton(int i) {
  const pjlbx::PageSlot slot = pjlbx::pageSlot(i);
  // unlocked_ is both the number of won passes and the index of the next one. With 3, indexes 0 to
  // 2 are won, 3 is next and the rest are locked; when it equals passes_, no button is next.
  const bool won = i < unlocked_, next = i == unlocked_;
  auto* button = stage::Button::create(won ? "levelsLayer/hadChallenge.png"
                                           : next ? "levelsLayer/canChallenge.png" : "levelsLayer/noChallenge.png");
  button->setAnchor(0.5f, 0.5f);
  // Tags start at 10, which keeps them apart from the return button's 0 and the popup's 4. Index 0
  // gets tag 10 and the name "pass_button_1"; tapped() and choosePass() count on this offset.
  button->setTag(i + kTagFirstPass);
  button->setName("pass_button_" + std::to_string(i + 1));
  // Rows are counted from the top while y grows upwards: row 0 lies at 200 + 165 * 5 = 1025, row 1
  // at 860. Column 0 is centred at x = 142.5.
  button->setPosition(145 * slot.column + 142.5f, 200 + 165 * (5 - slot.row));
  // The grid tells taps from swipes itself.
  button->setTouchEnabled(false);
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
    // An unopened box takes the middle of the button, where the best time stands otherwise, so the
    // time appears only once the box has been collected.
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
      // Touch is off for each button here, so the enabled flag does not stop a tap by itself;
      // tapped() reads it to turn locked passes away.
      button->setEnabled(false);
      if (pjlbx::hasBox(i)) {
        auto* closed = stage::Sprite::create("levelsLayer/cantGet.png");
        closed->setName("pjlbx_closed_box");
        closed->setPosition(s.width / 2, s.height - 14);
        button->addChild(closed, 2);
      }
    }
  }
  return button;
}

// Draws the time as mm:ss in three labels around the middle of the button. For t = 75 they are
// "01", ":" and "15"; from 600 seconds on the minutes have two digits of their own and get no
// leading zero.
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
    // The glyph strip starts at '0', and ':' follows '9' in ASCII, so the colon must be the
    // eleventh glyph of the picture.
    auto* label = stage::CharMapLabel::create(p.text, "levelsLayer/useTimeNum.png", 20, 28, '0');
    label->setAnchor(0.5f, 0.5f);
    label->setPosition(s.width / 2 + p.dx, s.height / 2 - 20);
    button->addChild(label, 2);
  }
}

void ChoosePassLayer::tapped(stage::Node* item) {
  auto* button = dynamic_cast<stage::Button*>(item);
  if (!button || !button->isEnabled()) return;
  const int tag = button->tag();
  // With 20 passes the tags 10 to 29 are let through.
  if (tag < kTagFirstPass || tag >= passes_ + kTagFirstPass) return;
  pjlbx::playButtonSound();
  choosePass(tag);
}

// Takes a button tag, not a pass index, and does not check its range; for taps tapped() has done
// so already.
void ChoosePassLayer::choosePass(int tag) {
  const int pass = tag - kTagFirstPass;
  if (pjlbx::hasBox(pass) && pass < unlocked_ && !kv().getBool(pjlbx::keys::boxOpen(level_, pass), false)) {
    // Kept as a number from 1, as boxReward() is given it, until the popup answers. touchGetBox()
    // takes the 1 off again for the store key.
    boxPass_ = pass + 1;
    showPopupGetBox(pjlbx::boxReward(pass + 1));
    return;
  }
  pjlbx::openPass(level_, pass);
}

// Does nothing while the store says a popup is open; touchGetBox() clears that flag. The popup
// hangs on the scene, not on this layer, so the removeAllChildren() in build() does not reach it.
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
  // Must be stored before build() runs, because makePassButton() reads this key and would
  // otherwise draw the box again.
  store.setBool(pjlbx::keys::boxOpen(level_, boxPass_ - 1), true);
  stage::Node* scene = parent();
  if (scene) scene->removeChildByName(pjlbx::kBoxLayerName);
  store.setBool(pjlbx::keys::kHasPopup, false);
  store.setBool(pjlbx::keys::kWatchVideo, false);
  // The list shows what the store holds: the opened box goes, whatever else is pending.
  build();
}
