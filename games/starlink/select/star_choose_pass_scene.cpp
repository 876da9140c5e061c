/*
 * Builds the pass list of one difficulty and starts the pass the player taps. The scene resets the
 * tutorial and popup flags and adds the layer; the layer reads the level, pass count, stored page
 * and passes won once in init, then gives a paged grid callbacks that build a button for a pass
 * and report taps. A tap goes through tapped to choosePass, which tries the map, writes the choice
 * to the store and opens the game. OpenGame takes no arguments, so the store is the only thing
 * here that carries the choice onward.
 */
#include "games/starlink/select/star_choose_pass_scene.h"

#include <cmath>

#include "games/starlink/common/star_common.h"
#include "games/starlink/rules/star_progress.h"
#include "platform/zorvane_common.h"
#include "shell/empty_list_note.h"
#include "stage/char_map_label.h"
#include "stage/director.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/paged_grid.h"

namespace {

// Indexed by the level counted from 0, so the order must follow the difficulty numbers: level_ 1
// shows medium.png.
constexpr const char* kTitles[starlink::kDifficultyCount] = {
    "starLinkPassLayer/easy.png", "starLinkPassLayer/medium.png", "starLinkPassLayer/hard.png",
    "starLinkPassLayer/vantorChallenge.png", "starLinkPassLayer/hardest.png"};

}  // namespace

StarLinkChoosePassScene* StarLinkChoosePassScene::create() {
  return stage::makeAutoreleased<StarLinkChoosePassScene>();
}

bool StarLinkChoosePassScene::init() {
  if (!CBaseScene::init()) return false;
  // The help button sets this flag and choosePass never clears it. Without the reset here, a pass
  // chosen after the tutorial would still open with the flag on.
  starlink::Store().SetBool(starlink::keys::kIsGuide, false);
  // A flag left on from an earlier screen would make the first back key look for a box to close
  // instead of leaving.
  starlink::Store().SetBool(starlink::keys::kHasPopup, false);
  auto* layer = StarLinkChoosePassLayer::create();
  if (!layer) return false;
  addChild(layer, 2);
  return true;
}

// Works in two stages: while the popup flag is set, the key only removes the box and clears the
// flag, and the next press leaves for the level list.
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

  auto& store = starlink::Store();
  level_ = starlink::CurrentLevel();
  // The level comes first because the pass count depends on it, and the stored page and the passes
  // won are both read against that count.
  passes_ = starlink::PassCountOf(level_);
  const int page = starlink::StoredPage(store, level_, passes_);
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
  // The layer is still valid without passes, so init succeeds and grid_ stays null; code that uses
  // grid_ later must allow for that.
  if (passes_ < 1) {
    showNoPasses();
    return true;
  }
  // makePassButton reads level_ and unlocked_, so both must be set before the grid can ask for a
  // button.
  grid_ = stage::PagedGrid::create(visible, passes_, starlink::kPassesPerPage,
                                   [this](int i) { return makePassButton(i); }, "pass_page_");
  if (!grid_) return false;
  grid_->setTapRule([](const stage::PagedGrid::Press& p) { return starlink::IsTap(p.farthest); });
  grid_->setOnTap([this](int, stage::Node* item) { tapped(item); });
  // The page is kept under a key made from the level, so each difficulty remembers its own page.
  grid_->setOnPageChosen([this](int k) { starlink::Store().SetInt(starlink::keys::CurPage(level_), k); });
  grid_->setPageDots("starLinkPassLayer/curPage.png", "starLinkPassLayer/otherPage.png", 80, false);
  grid_->showPage(page);
  addChild(grid_, 3);
  return true;
}

void StarLinkChoosePassLayer::showNoPasses() {
  // A pack that holds no passes of this size: the list says so instead of offering a pass that
  // cannot open. The title, the way back and the tutorial stay. In the title's ink, which the
  // light background carries.
  shell::AddEmptyListNote(this, {starlink::Text("star_link_no_passes"), starlink::Text("star_link_no_passes_detail"),
                                 stage::Color4B(84, 62, 160, 255), stage::Color4B(110, 98, 150, 255), kNoPassesName});
}

// Without a grid, as in a difficulty that has no passes, the page counts as 0.
int StarLinkChoosePassLayer::currentPage() const { return grid_ ? grid_->currentPage() : 0; }

stage::Node* StarLinkChoosePassLayer::makePassButton(int i) {
  const starlink::PassSlot slot = starlink::PassSlotOf(i);
  // unlocked_ is a count while i starts from 0, so the index equal to the count is the one open
  // pass. With 4 passes won, indexes 0 to 3 are won, 4 is next, and 5 onward are locked.
  const bool won = i < unlocked_, next = i == unlocked_;
  auto* button = stage::Button::create(won    ? "starLinkPassLayer/hadChallenge.png"
                                       : next ? "starLinkPassLayer/canChallenge.png"
                                              : "starLinkPassLayer/noChallenge.png");
  button->setAnchor(0.5f, 0.5f);
  // The offset of 10 keeps pass tags apart from the return (0) and help (1) tags; tapped takes it
  // off again.
  button->setTag(i + kTagFirstPass);
  button->setName("pass_button_" + std::to_string(i + 1));
  button->setPosition(slot.x, slot.y);
  button->setTouchEnabled(false);  // the grid tells taps from swipes itself
  // Since the grid handles the touches, disabling does not block a tap by itself: tapped checks
  // this state and ignores locked passes.
  if (!next && !won) button->setEnabled(false);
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
  // Both values must match, because the same pass index exists in other difficulties. The default
  // of -1 matches no level or index, so nothing is marked before a first choice.
  if (store.GetInt(starlink::keys::kLastLevel, -1) == level_ && store.GetInt(starlink::keys::kLastPass, -1) == i) {
    auto* shown = stage::Sprite::create("starLinkPassLayer/imgPassShow.png");
    shown->setName("star_pass_last");
    shown->setPosition(s.width / 2, s.height / 2);
    button->addChild(shown, 3);
  }
  return button;
}

void StarLinkChoosePassLayer::tapped(stage::Node* item) {
  auto* button = dynamic_cast<stage::Button*>(item);
  if (!button || !button->isEnabled()) return;
  const int tag = button->tag();
  // Accepts only tags of existing passes: with 45 passes these are 10 to 54, which become indexes
  // 0 to 44.
  if (tag < kTagFirstPass || tag >= passes_ + kTagFirstPass) return;
  starlink::PlayChooseSound();
  choosePass(tag - kTagFirstPass);
}

bool StarLinkChoosePassLayer::choosePass(int pass) {
  if (pass < 0 || pass >= passes_) return false;
  // The map is loaded only as a trial and dropped on return. Nothing is stored before it succeeds,
  // so a broken pass leaves the earlier choice and the last-played mark as they were.
  starlink::StarMap map;
  if (!starlink::LoadPassMap(level_, pass, map)) {
    // Logged by the loader: the list stays, the player learns why nothing opened.
    zorvane::common::showToast(starlink::Text("star_link_pass_broken"));
    return false;
  }
  auto& store = starlink::Store();
  // kChoosePass names the pass to open, while the other two keys feed the mark in makePassButton.
  // They must be written before OpenGame.
  store.SetInt(starlink::keys::kChoosePass, pass);
  store.SetInt(starlink::keys::kLastLevel, level_);
  store.SetInt(starlink::keys::kLastPass, pass);
  starlink::OpenGame();
  return true;
}
