#include "games/hex/game/pjlbx_game_layer.h"

#include <algorithm>

#include "framework/my_user_helper.h"
#include "framework/stat_counters.h"
#include "games/hex/adapters/pass_map.h"
#include "games/hex/common/pjlbx_common.h"
#include "games/hex/rules/guide.h"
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

namespace {

// Drawing order, back to front.
constexpr int kZTrayBac = 2, kZCells = 3, kZTrayParts = 4, kZUi = 9;
constexpr float kKeysY = 1190;
constexpr int kMostShownHints = 999;
// Room between the tray panel's edge and the hexagons nearest to it.
constexpr float kTrayMargin = 18.5f;

}  // namespace

// The pictures per cell value: 0..12 the dark set, 13..25 the light one. Only the light set is
// drawn (entry 13 + value); the dark pictures stay listed with it.
const char* const g_sUrlBlock[26] = {
    "gameLayer/0_bottom.png",   "gameLayer/1_barrier.png",  "gameLayer/2_Dark.png",
    "gameLayer/3_Dark.png",     "gameLayer/4_Dark.png",     "gameLayer/5_Dark.png",
    "gameLayer/6_Dark.png",     "gameLayer/7_Dark.png",     "gameLayer/8_Dark.png",
    "gameLayer/9_Dark.png",     "gameLayer/10_Dark.png",    "gameLayer/11_Dark.png",
    "gameLayer/12_Dark.png",    "gameLayer/0_bottom.png",   "gameLayer/1_barrier.png",
    "gameLayer/2_Light.png",    "gameLayer/3_Light.png",    "gameLayer/4_Light.png",
    "gameLayer/5_Light.png",    "gameLayer/6_Light.png",    "gameLayer/7_Light.png",
    "gameLayer/8_Light.png",    "gameLayer/9_Light.png",    "gameLayer/10_Light.png",
    "gameLayer/11_Light.png",   "gameLayer/12_Light.png"};

std::string pjlbxCellPicture(int value) {
  // A value outside the tables draws the bottom rather than reading past them.
  if (value < 0 || value > pjlbx::kLastPart) value = 0;
  return g_sUrlBlock[13 + value];
}

PjlbxGameLayer* PjlbxGameLayer::create() { return stage::makeAutoreleased<PjlbxGameLayer>(); }

bool PjlbxGameLayer::init() {
  if (!stage::Layer::init()) return false;
  setName(pjlbx::kGameLayerName);
  setSize(stage::Director::instance().designSize());
  bannerOffset_ = static_cast<float>(ZorvaneAd::getAdBannerOffset("pjlbx_free"));
  stage::TouchListener* touches = stage::listenTouches(this, true);
  touches->onBegan = [this](const stage::Touch& t) { return touchBegan(t); };
  touches->onMoved = [this](const stage::Touch& t) { touchMoved(t); };
  touches->onEnded = [this](const stage::Touch& t) { touchEnded(t); };
  touches->onCancelled = [this](const stage::Touch& t) { touchEnded(t); };
  return true;
}

bool PjlbxGameLayer::setTmx(const std::string& path) {
  path_ = path;
  return pjlbx::loadPassFile(path, start_);
}

void PjlbxGameLayer::resetState() {
  pass_ = start_;
  pieces_ = {};
  held_ = -1;
  tracked_ = false;
  drop_ = {};
  hintPart_ = 1;
  guideStep_ = 0;
  gameOver_ = false;
  finger_ = nullptr;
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

void PjlbxGameLayer::build() {
  unscheduleAll();
  stopAllActions();
  removeAllChildren();
  resetState();
  pjlbx::addBackground(this);
  addButtons();
  addTitleAndClock();
  drawMap();
  drawMapBoard();
  drawPart();
  startClock();
  if (guideMode_) startGuide();
  else ZorvaneAd::showBanner(1);
  Stat_GameStartTimes(("pjlbx_" + std::to_string(pjlbx::currentLevel() + 1) + "_" +
                       std::to_string(pjlbx::currentPass() + 1)).c_str());
}

void PjlbxGameLayer::drawMap() {
  for (int c = 0; c < pjlbx::kBoardCols; ++c)
    for (int r = 0; r < pjlbx::kBoardRows; ++r) {
      const int value = pass_.board.v[c][r];
      if (value == pjlbx::kNoCell) continue;
      const int type = pass_.solution.v[c][r];
      // Blanks are fixed cells with nothing drawn.
      if (value == pjlbx::kFixedCell && type == pjlbx::kTypeBlank) continue;
      auto* cell = stage::Sprite::create(pjlbxCellPicture(value == pjlbx::kFixedCell ? 1 : 0));
      const pjlbx::Point at = pjlbx::boardCellPosition(boardOrigin_, c, r);
      cell->setPosition(at.x, at.y);
      cell->setName("board_" + std::to_string(c) + "_" + std::to_string(r));
      addChild(cell, kZCells);
    }
}

void PjlbxGameLayer::drawMapBoard() {
  static const char* kSides[6] = {"gameLayer/top.png",    "gameLayer/rightUp.png",  "gameLayer/rightDown.png",
                                  "gameLayer/bottom.png", "gameLayer/leftDown.png", "gameLayer/leftUp.png"};
  static const float kAnchors[6][2] = {{0.5f, 1.0f},  {0.75f, 0.75f}, {0.75f, 0.25f},
                                       {0.5f, 0.0f},  {0.25f, 0.25f}, {0.25f, 0.75f}};
  for (int c = 0; c < pjlbx::kBoardCols; ++c)
    for (int r = 0; r < pjlbx::kBoardRows; ++r) {
      if (pass_.board.v[c][r] < 1) continue;
      stage::Node* cell = childByName("board_" + std::to_string(c) + "_" + std::to_string(r));
      if (!cell) continue;  // a blank draws no frame of its own
      const stage::Size s = cell->size();
      for (int side = 0; side < 6; ++side) {
        const Cell n{c + pjlbx::kNeighbours[side].c, r + pjlbx::kNeighbours[side].r};
        if (pass_.board.at(n.c, n.r) >= 1) continue;
        auto* piece = stage::Sprite::create(kSides[side]);
        const float ax = kAnchors[side][0], ay = kAnchors[side][1], e = piece->size().width;
        const float x = ax * s.width + (ax - 0.5f) * 4 * e * 0.58f;
        const float y = side == 0 || side == 3 ? ay * s.height : ay * s.height + (ay - 0.5f) * 4 * 3.5f;
        piece->setPosition(x, y);
        cell->addChild(piece, 1);
      }
    }
}

void PjlbxGameLayer::drawPart() {
  const stage::Size visible = stage::Director::instance().designSize();
  auto* bac = stage::Sprite::create("gameLayer/downBac.png");
  bac->setName("pklbx_part_bac");
  bac->setAnchor(0.5f, 0);
  bac->setPosition(visible.width / 2, bannerOffset_ + 140);
  addChild(bac, kZTrayBac);
  float top = 0;
  for (int c = 0; c < pjlbx::kTrayCols; ++c)
    for (int r = 0; r < pjlbx::kTrayRows; ++r) {
      const int id = pass_.tray.v[c][r];
      if (id < pjlbx::kFirstPart) continue;
      const pjlbx::Point at = pjlbx::trayCellPosition(trayOrigin_, c, r);
      auto* bottom = stage::Sprite::create(pjlbxCellPicture(0));
      bottom->setScale(0.5f);
      bottom->setPosition(at.x, at.y);
      addChild(bottom, kZCells);
      auto* part = stage::Sprite::create(pjlbxCellPicture(id));
      part->setScale(0.5f);
      part->setPosition(at.x, at.y);
      part->setName("tray_part_" + std::to_string(id));
      addChild(part, kZTrayParts);
      pieces_[id].tray.push_back(part);
      top = std::max(top, at.y + pjlbx::kTrayStepY);
    }
  // A crowded tray reaches higher than the panel: the panel grows to hold its top row.
  const float needed = top + kTrayMargin - bac->y(), height = bac->size().height;
  if (height > 0 && needed > height) bac->setScaleY(needed / height);
  for (int id = pjlbx::kFirstPart; id < pjlbx::kIdCount; ++id) pieces_[id].cells = pjlbx::cellsOf(pass_.tray, id);
}

stage::Button* PjlbxGameLayer::addKey(const std::string& picture, int tag, float x, float y) {
  auto* key = stage::Button::create(picture);
  key->setAnchor(0.5f, 0.5f);
  key->setPosition(x, y);
  key->setTag(tag);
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
  const std::string title = std::to_string(pjlbx::currentLevel() + 1) + ":" + std::to_string(pjlbx::currentPass() + 1);
  auto* label = stage::CharMapLabel::create(title, "gameLayer/levelNum.png", 38, 57, '0');
  label->setName("pjlbx_title");
  label->setAnchor(0.5f, 0.5f);
  label->setPosition(360, 1205);
  addChild(label, kZUi);
  auto* min = stage::CharMapLabel::create("00", "popupLayer/useTimeNum.png", 32, 42, '0');
  min->setName("use_time_min");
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

int PjlbxGameLayer::visibleHintImages() const {
  int n = 0;
  for (const Piece& p : pieces_)
    for (const stage::Sprite* s : p.hints) n += s->isVisible();
  return n;
}
