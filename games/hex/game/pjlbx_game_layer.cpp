/*
 * Builds the screen of a hex tangram pass and turns touches into moves of its parts. The caller
 * loads a position with setTmx and then calls build, which copies it into the working pass, lays
 * out keys, clock and pictures, and starts the clock or the tutorial. A touch picks up a part,
 * each move has the rules judge the landing place, and the release lays the part down or returns
 * it to the tray. The rules decide, the board view draws, and held_, drop_ and the placed flags
 * link the steps of a drag.
 */
#include "games/hex/game/pjlbx_game_layer.h"

#include <algorithm>

#include "framework/my_user_helper.h"
#include "framework/stat_counters.h"
#include "games/hex/adapters/pass_map.h"
#include "games/hex/common/pjlbx_common.h"
#include "games/hex/rules/drag_drop.h"
#include "games/hex/rules/guide.h"
#include "games/hex/rules/progress.h"
#include "games/hex/rules/hex_keys.h"
#include "platform/zorvane_ad.h"
#include "stage/char_map_label.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/check_box.h"

using pjlbx::Cell;
using pjlbx::Point;

namespace {

// The keys and the clock stand in front of the board view's pictures.
constexpr int kZUi = 9;
constexpr float kKeysY = 1190;
// Caps the number on the badge, not the stock: 1200 hints read as 999 and remain 1200.
constexpr int kMostShownHints = 999;

}  // namespace

PjlbxGameLayer* PjlbxGameLayer::create() { return stage::makeAutoreleased<PjlbxGameLayer>(); }

// Sets up size, touch and keys but shows no pass yet; that takes setTmx and then build.
bool PjlbxGameLayer::init() {
  if (!stage::Layer::init()) return false;
  setName(pjlbx::kGameLayerName);
  setSize(stage::Director::instance().designSize());
  bannerOffset_ = static_cast<float>(ZorvaneAd::getAdBannerOffset("pjlbx_free"));
  stage::TouchListener* touches = stage::listenTouches(this, true);
  touches->onBegan = [this](const stage::Touch& t) { return touchBegan(t); };
  touches->onMoved = [this](const stage::Touch& t) { touchMoved(t); };
  touches->onEnded = [this](const stage::Touch& t) { touchEnded(t); };
  // A cancelled touch is treated as a release, so a part is not left hanging in hand.
  touches->onCancelled = [this](const stage::Touch& t) { touchEnded(t); };
  listenToKeys();
  return true;
}

// Replaces the starting position only. The pass being played stays as it is until build copies
// start_; on false the caller should not build.
bool PjlbxGameLayer::setTmx(const std::string& path) {
  path_ = path;
  return pjlbx::loadPassFile(path, start_);
}

// Puts the pass back to its start. The board and tray origins are computed from pass_, so the copy
// from start_ has to come first.
void PjlbxGameLayer::resetState() {
  pass_ = start_;
  parts_ = {};
  held_ = -1;
  tracked_ = false;
  drop_ = {};
  // Below kFirstPart, so neither showHints nor the tutorial's check takes it for a part until a
  // hint is chosen.
  hintPart_ = 1;
  guideStep_ = 0;
  gameOver_ = false;
  // build has just removed these nodes; nulling the pointers keeps refreshHintCount and pressHint
  // from touching them before addButtons makes new ones.
  hintButton_ = nullptr;
  hintBadge_ = nullptr;
  soundBox_ = nullptr;
  auto& kv = stage::KeyValueStore::instance();
  guideMode_ = pjlbx::isGuidePass(pjlbx::currentLevel(), pjlbx::currentPass(),
                                  kv.getBool(pjlbx::keys::kGuide, true));
  const stage::Size visible = stage::Director::instance().designSize();
  boardOrigin_ = pjlbx::boardOrigin(visible.width, visible.height, pass_.board);
  trayOrigin_ = pjlbx::trayOrigin(visible.width, bannerOffset_, pass_.tray);
}

// Starts the pass from scratch and can be called repeatedly. The order matters: resetState sets
// guideMode_ and the origins used below, the clock labels must exist before startClock writes to
// them, and the view must be drawn before startGuide adds the finger.
void PjlbxGameLayer::build() {
  // Timers of the previous round, such as the blinking or a waiting win popup, would otherwise
  // fire into the new one.
  unscheduleAll();
  stopAllActions();
  removeAllChildren();
  resetState();  // the view forgets its pictures when it draws again below
  keyLaid_.clear();
  pjlbx::addBackground(this);
  addButtons();
  addTitleAndClock();
  view_.draw(this, pass_, boardOrigin_, trayOrigin_, bannerOffset_);
  // The shapes are taken from the full tray once and kept in parts_, where the picking, judging
  // and laying of parts read them.
  for (int id = pjlbx::kFirstPart; id < pjlbx::kIdCount; ++id) parts_[id].cells = pjlbx::cellsOf(pass_.tray, id);
  startClock();
  if (guideMode_) startGuide();
  else ZorvaneAd::showBanner(1);
  Stat_GameStartTimes(("pjlbx_" + std::to_string(pjlbx::currentLevel() + 1) + "_" +
                       std::to_string(pjlbx::currentPass() + 1)).c_str());
}

stage::Button* PjlbxGameLayer::addKey(const std::string& picture, int tag, float x, float y) {
  auto* key = stage::Button::create(picture);
  key->setAnchor(0.5f, 0.5f);
  key->setPosition(x, y);
  key->setTag(tag);
  // The tag is captured by value, so the click reaches onKey without asking the button.
  key->setOnClick([this, tag](stage::Widget*) { onKey(tag); });
  addChild(key, kZUi);
  return key;
}

void PjlbxGameLayer::addButtons() {
  stage::Button* back = addKey("chooseLevelLayer/return.png", kTagReturn, 60, kKeysY);
  back->setName("pjlbx_btn_return");
  stage::Button* reset = addKey("gameLayer/reset.png", kTagReset, 570, kKeysY);
  reset->setName("pjlbx_btn_reset");
  hintButton_ = addKey("gameLayer/hint.png", kTagHint, 660, kKeysY);
  hintButton_->setName("pjlbx_btn_hint");
  soundBox_ = stage::CheckBox::create("gameLayer/btnSounds.png", "gameLayer/closeSound.png");
  soundBox_->setName("pjlbx_check_music");
  soundBox_->setAnchor(0.5f, 0.5f);
  soundBox_->setPosition(150, kKeysY);
  // Checked means sound off.
  soundBox_->setSelected(ns_common::MyUserHelper::getInstance()->GetSoundSwitch() == 0);
  soundBox_->setOnChange([](stage::CheckBox*, bool selected) {
    // The box is inverted against the stored switch: selected stores 0, unselected stores 1.
    ns_common::MyUserHelper::getInstance()->SetSoundSwitch(selected ? 0 : 1);
  });
  addChild(soundBox_, kZUi);

  hintBadge_ = stage::Sprite::create("gameLayer/numBottom.png");
  hintBadge_->setName("game_scene_pass_num");
  hintBadge_->setPosition(hintButton_->x() + 30, hintButton_->y() + 30);
  auto* count = stage::CharMapLabel::create("0", "levelsLayer/levelsNum.png", 20, 28, '0');
  count->setName("hint_count");
  count->setAnchor(0.5f, 0.5f);
  count->setPosition(hintBadge_->size().width / 2, hintBadge_->size().height / 2);
  hintBadge_->addChild(count);
  addChild(hintBadge_, kZUi + 1);
  refreshHintCount();

  // The tutorial's keys are created but hidden and disabled, so code that uses the hint key and
  // badge still finds them.
  if (guideMode_) {
    for (stage::Widget* w : {static_cast<stage::Widget*>(back), static_cast<stage::Widget*>(reset),
                             static_cast<stage::Widget*>(hintButton_), static_cast<stage::Widget*>(soundBox_)}) {
      w->setVisible(false);
      w->setEnabled(false);
    }
    hintBadge_->setVisible(false);
  }
}

void PjlbxGameLayer::addTitleAndClock() {
  // Shown counting from 1: level 0, pass 4 reads "1:5".
  const std::string title = std::to_string(pjlbx::currentLevel() + 1) + ":" + std::to_string(pjlbx::currentPass() + 1);
  auto* label = stage::CharMapLabel::create(title, "gameLayer/levelNum.png", 38, 57, '0');
  label->setName("pjlbx_title");
  label->setAnchor(0.5f, 0.5f);
  label->setPosition(360, 1205);
  addChild(label, kZUi);
  auto* min = stage::CharMapLabel::create("00", "popupLayer/useTimeNum.png", 32, 42, '0');
  min->setName("use_time_min");
  // Minutes end at 352 and seconds begin at 368, either side of the colon at 360, so the digits
  // keep clear of it whatever their width.
  min->setAnchor(1, 0.5f);
  min->setPosition(352, 1140);
  addChild(min, kZUi);
  auto* colon = stage::CharMapLabel::create(":", "popupLayer/useTimeNum.png", 32, 42, '0');
  colon->setAnchor(0.5f, 0.5f);
  colon->setPosition(360, 1140);
  addChild(colon, kZUi);
  auto* sec = stage::CharMapLabel::create("00", "popupLayer/useTimeNum.png", 32, 42, '0');
  sec->setName("use_time_sec");
  sec->setAnchor(0, 0.5f);
  sec->setPosition(368, 1140);
  addChild(sec, kZUi);
}

// Tolerates a missing badge or key. Dimming changes the look; pressHint tests the stock itself.
void PjlbxGameLayer::refreshHintCount() {
  const int hints = pjlbx::ownedHintCount();
  if (hintBadge_)
    if (auto* count = dynamic_cast<stage::CharMapLabel*>(hintBadge_->childByName("hint_count"))) {
      // More than the badge can show legibly reads as its most.
      count->setText(std::to_string(std::min(hints, kMostShownHints)));
      pjlbx::fitOnBadge(count, hintBadge_);
    }
  if (hintButton_) hintButton_->setBright(hints >= 1);
}

void PjlbxGameLayer::onKey(int tag) {
  // The hint key is left out because pressHint plays its own sound when a hint is given.
  if (tag == kTagReturn || tag == kTagReset) pjlbx::playButtonSound();
  switch (tag) {
    case kTagReturn: btnReturn(); break;
    case kTagReset: btnReset(); break;
    case kTagHint: pressHint(); break;
    default: break;
  }
}

void PjlbxGameLayer::onEnter() {
  stage::Layer::onEnter();
  Stat_GameStartTime();
}

void PjlbxGameLayer::onExit() {
  Stat_GameStopTime("pjlbx_game");
  stage::Layer::onExit();
}

bool PjlbxGameLayer::touchBegan(const stage::Touch& t) {
  // One touch at a time; a second finger is swallowed without effect.
  if (tracked_ && !guideMode_) return true;
  tracked_ = true;
  drop_ = {};
  // A part already in hand, for example one picked by keyboard, is kept, and this touch goes on to
  // drag it.
  if (gameOver_ || held_ != -1) return true;
  const Point p{t.location.x, t.location.y};
  std::array<bool, pjlbx::kIdCount> placed{};
  for (int id = 0; id < pjlbx::kIdCount; ++id) placed[id] = parts_[id].placed;
  // A part id means a tray part was hit; a negative result sends the search on to the board;
  // values in between pick up nothing.
  const int id = pjlbx::hitTray(p, trayOrigin_, pjlbx::trayCeiling(boardOrigin_, pass_.board), pass_.tray, placed);
  if (guideMode_) {
    // The tutorial hands out its part of the step, from the tray only.
    if (id == pjlbx::guidePart(guideStep_)) takeFromTray(id, p.y);
    return true;
  }
  if (id >= pjlbx::kFirstPart) {
    takeFromTray(id, p.y);
  } else if (id < 0) {
    const pjlbx::BoardHit hit = pjlbx::hitBoard(p, boardOrigin_, pass_.board);
    if (hit.value >= pjlbx::kFirstPart && hit.value <= pjlbx::kLastPart) takeFromBoard(hit.value, p.y);
  }
  return true;
}

// Shared by touch and keyboard. The part's cells must have been filled by build, since its image
// positions come from them.
void PjlbxGameLayer::takeFromTray(int id, float touchY) {
  view_.lift(id, pjlbx::liftFromTray(parts_[id].cells, trayOrigin_, pjlbx::anchorOf(pass_.tray, id), touchY));
  held_ = id;
}

void PjlbxGameLayer::takeFromBoard(int id, float touchY) {
  // Reads the anchor from the board, so it has to run before takeOffBoard.
  view_.raise(id, pjlbx::liftFromBoard(touchY, boardOrigin_, pjlbx::anchorOf(pass_.board, id).r));
  pjlbx::takeOffBoard(pass_.board, id);
  // Still counted as placed until it is dropped somewhere.
  held_ = id;
}

void PjlbxGameLayer::touchMoved(const stage::Touch& t) {
  if (gameOver_ || held_ < 0) return;
  const stage::Vec2 d = t.delta();
  view_.moveHeld(held_, d.x, d.y);
  const std::vector<Cell>& cells = parts_[held_].cells;
  // Judged from where the images now stand, so they are moved first. The result stays in drop_ for
  // the release.
  drop_ = pjlbx::evaluateDrop(cells, view_.imageCentres(held_), boardOrigin_, pass_.board, pass_.solution,
                              guideMode_ ? pjlbx::guidePart(guideStep_) : -1);
  if (drop_.fits) view_.showPreview(held_, pjlbx::placedPositions(cells, drop_));
  else view_.removePreview(held_);
}

// Needs a part in hand and a drop that fits, which touchEnded and keyDrop check.
void PjlbxGameLayer::placeHeld() {
  // Keeps an id in the list at most once, newest last, for keyTakeBack. If 3 and 5 were laid and 3
  // is moved, the list becomes 5, 3.
  std::erase(keyLaid_, held_);
  keyLaid_.push_back(held_);
  pjlbx::placePart(pass_.board, parts_[held_].cells, drop_, held_);
  view_.place(held_, pjlbx::placedPositions(parts_[held_].cells, drop_));
  parts_[held_].placed = true;
}

void PjlbxGameLayer::touchEnded(const stage::Touch&) {
  // Outside the tutorial, a release with no tracked touch is ignored.
  if (!tracked_ && !guideMode_) return;
  tracked_ = false;
  if (gameOver_ || held_ < 0) return;
  const bool snapped = !(drop_.snap == Point{0, 0});
  // A drop that does not fit returns the part to the tray, never to its former place on the board.
  if (!drop_.fits || !snapped) {
    view_.backToTray(held_);
    parts_[held_].placed = false;
  } else {
    placeHeld();
  }
  held_ = -1;
  // Checked once the part is out of hand, so gameOver starts with nothing held.
  if (pjlbx::isWon(pass_.board)) gameOver();
}
