#include "games/starlink/game/star_link_game_layer.h"

#include <algorithm>
#include <cstdio>

#include "framework/my_user_helper.h"
#include "framework/stat_counters.h"
#include "games/starlink/common/star_common.h"
#include "games/starlink/rules/star_progress.h"
#include "games/starlink/rules/star_tutorial.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "stage/char_map_label.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/animation_cache.h"
#include "stage/ui/button.h"
#include "util/app_clock.h"

using starlink::StarPos;

namespace {

// Drawing order inside the board, back to front.
constexpr int kZBase = 1, kZTint = 2, kZRoad = 3, kZStar = 4, kZMarks = 6;
constexpr int kZBoard = 3, kZUi = 9;
constexpr const char* kDigits = "starLinkGameSceneUI/numbers.png";  // "/0123456789:"
constexpr int kDigitW = 30, kDigitH = 44;

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string CellName(const char* what, int x, int y) {
  return std::string(what) + "_" + std::to_string(x) + "_" + std::to_string(y);
}

stage::CharMapLabel* Digits(stage::Node* parent, const std::string& name, float x, float y, float anchorX = 0.5f) {
  auto* label = stage::CharMapLabel::create("0", kDigits, kDigitW, kDigitH, '/');
  label->setName(name);
  label->setAnchor(anchorX, 0.5f);
  label->setPosition(x, y);
  parent->addChild(label, kZUi);
  return label;
}

stage::Label* Caption(stage::Node* parent, const std::string& key, float x, float y, float size = 26) {
  auto* label = stage::Label::create(starlink::Text(key), size);
  label->setName("Label_" + key);
  label->setTextColor(stage::Color4B(120, 96, 170, 255));
  label->setAnchor(0.5f, 0.5f);
  label->setPosition(x, y);
  parent->addChild(label, kZUi);
  return label;
}

}  // namespace

StarLinkGameLayer* StarLinkGameLayer::create() { return stage::makeAutoreleased<StarLinkGameLayer>(); }

bool StarLinkGameLayer::init() {
  if (!stage::Layer::init()) return false;
  setName(starlink::kGameLayerName);
  setSize(stage::Director::instance().designSize());
  // The finger of the tutorial: twelve frames, 0.1 s each.
  stage::AnimationCache::instance().loadPattern(
      "guide_finger", "starLinkGameSceneUI/fingerAnimation/guideFinger000%d.png", {}, 1, 12, 0.1f);
  stage::TouchListener* touches = stage::listenTouches(this, true);
  touches->onBegan = [this](const stage::Touch& t) { return touchBegan(t); };
  touches->onMoved = [this](const stage::Touch& t) { touchMoved(t); };
  touches->onEnded = [this](const stage::Touch& t) { touchEnded(t); };
  touches->onCancelled = [this](const stage::Touch&) { touchCancelled(); };
  startPass();
  return true;
}

void StarLinkGameLayer::onEnter() {
  stage::Layer::onEnter();
  if (!guide_) ZorvaneAd::showBanner(1);
  Stat_GameStartTime();
  schedule([this](float) {
    if (clockRunning_) ++playSeconds_;
  }, 1.0f, "star_play_time");
}

void StarLinkGameLayer::onExit() {
  ZorvaneAd::hideBanner();
  Stat_GameStopTime("xlx");
  Stat_GameStopTime(("playtime_xlx_" + std::to_string(starlink::GridSizeOf(level_))).c_str());
  stage::Layer::onExit();
}

void StarLinkGameLayer::startPass() {
  unschedule("star_clock");
  unschedule("star_hint");
  stopAllActions();
  removeAllChildren();
  boardNode_ = nullptr;
  auto& store = starlink::Store();
  level_ = starlink::CurrentLevel();
  pass_ = starlink::CurrentPass();
  guide_ = store.GetBool(starlink::keys::kIsGuide, false);
  over_ = allDone_ = hintRunning_ = false;
  winGold_ = 0;
  guideStep_ = 0;
  elapsed_ = 0;
  for (int c = 0; c < starlink::kMaxColours; ++c) store.SetBool(starlink::keys::GameHint(c), false);
  if (guide_) {
    map_ = starlink::TutorialMap();
    geo_ = starlink::BoardGeometry::ForTutorial();
    loaded_ = true;
  } else {
    loaded_ = starlink::LoadPassMap(level_, pass_, map_);
    geo_ = starlink::BoardGeometry::ForGrid(starlink::GridSizeOf(level_));
  }
  if (!loaded_) map_ = starlink::StarMap{};
  board_.Load(map_);
  board_.SetGuidedColour(std::nullopt);
  const stage::Size visible = stage::Director::instance().designSize();
  auto* bac = stage::Sprite::create(starlink::kBackground);
  bac->setPosition(visible.width / 2, visible.height / 2);
  addChild(bac, 0);
  buildTop();
  if (!loaded_) return;  // logged by the loader; the screen shows less
  buildBoard();
  redraw();
  refreshCounters();
  if (guide_) {
    setupGuideStep();
    return;
  }
  zorvane::common::onEvent("xlx_start");
  clockStart_ = appclock::nowSeconds();
  clockRunning_ = true;
  refreshClock();
  schedule([this](float) {
    if (!clockRunning_) return;
    elapsed_ = starlink::ElapsedSeconds(appclock::nowSeconds(), clockStart_);
    refreshClock();
  }, 1.0f, "star_clock");
}

stage::Node* StarLinkGameLayer::addKey(const std::string& picture, int tag, float x, float y,
                                       const std::string& name) {
  auto* key = stage::Button::create(picture);
  key->setAnchor(0.5f, 0.5f);
  key->setPosition(x, y);
  key->setTag(tag);
  key->setName(name);
  key->setOnClick([this, tag](stage::Widget*) { touchButton(tag); });
  addChild(key, kZUi);
  return key;
}

void StarLinkGameLayer::buildTop() {
  const int n = starlink::GridSizeOf(level_);
  if (guide_) {
    addKey("starLinkGameSceneUI/btnJump.png", kTagRestart, 620, 1200, "star_btn_skip");
    auto* msg = stage::Label::create("", 34, stage::Size(620, 150));
    msg->setName("Label_msg");
    msg->setHAlign(stage::HAlign::Center);
    msg->setVAlign(stage::VAlign::Center);
    msg->setTextColor(stage::Color4B(90, 70, 150, 255));
    msg->setAnchor(0.5f, 0.5f);
    msg->setPosition(360, 1040);
    addChild(msg, kZUi);
    return;
  }
  addKey("starLinkGameSceneUI/btnPause.png", kTagPause, 64, 1200, "star_btn_pause");
  // The grid size as "n x n" and the pass number beneath it.
  auto* plate = stage::Sprite::create("starLinkGameSceneUI/imgTitleBottom.png");
  plate->setName("star_title_plate");
  plate->setPosition(360, 1190);
  addChild(plate, kZUi - 1);
  Digits(this, "AtlasLabel_title_level_left", 322, 1205, 1)->setText(std::to_string(n));
  auto* times = stage::Sprite::create("starLinkGameSceneUI/imgX.png");
  times->setPosition(360, 1205);
  addChild(times, kZUi);
  Digits(this, "AtlasLabel_title_level_right", 398, 1205, 0)->setText(std::to_string(n));
  Caption(this, "star_link_pass_title", 350, 1150, 24)->setAnchor(1, 0.5f);
  Digits(this, "AtlasLabel_pass", 360, 1150, 0)->setText(pass_ < 9 ? "0" + std::to_string(pass_ + 1)
                                                                   : std::to_string(pass_ + 1));
  // Gold and the shop.
  // Between the title plate (235..485) and the shop key (634..706); the coin takes the left end.
  auto* gold = stage::Sprite::create("starLinkGameSceneUI/imgGoldBottom.png");
  gold->setName("star_gold_plate");
  gold->setPosition(560, 1200);
  addChild(gold, kZUi - 1);
  Digits(this, "AtlasLabel_gold", 587, 1200);
  addKey("starLinkGameSceneUI/btnAddGold.png", kTagShop, 670, 1200, "star_btn_shop");
  // Linked pairs, coverage and the clock.
  const float y = 1020;
  for (float x : {130.0f, 360.0f, 590.0f}) {
    auto* p = stage::Sprite::create("starLinkGameSceneUI/imgCounterBottom.png");
    p->setPosition(x, y);
    addChild(p, kZUi - 1);
  }
  Caption(this, "star_link_linked", 130, y + 28);
  Digits(this, "AtlasLabel_link", 124, y - 18, 1);
  auto* slash = stage::CharMapLabel::create("/", kDigits, kDigitW, kDigitH, '/');
  slash->setAnchor(0.5f, 0.5f);
  slash->setPosition(137, y - 18);
  addChild(slash, kZUi);
  Digits(this, "AtlasLabel_link_all", 152, y - 18, 0);
  Caption(this, "star_link_filled", 360, y + 28);
  Digits(this, "AtlasLabel_percent", 372, y - 18, 1);
  auto* percent = stage::Label::create("%", 34);
  percent->setTextColor(stage::Color4B(90, 70, 150, 255));
  percent->setAnchor(0, 0.5f);
  percent->setPosition(376, y - 18);
  addChild(percent, kZUi);
  Caption(this, "star_link_time", 590, y + 28);
  Digits(this, "AtlasLabel_min", 583, y - 18, 1);
  auto* colon = stage::CharMapLabel::create(":", kDigits, kDigitW, kDigitH, '/');
  colon->setAnchor(0.5f, 0.5f);
  colon->setPosition(590, y - 18);
  addChild(colon, kZUi);
  Digits(this, "AtlasLabel_second", 597, y - 18, 0);
  // Restart and hint below the grid.
  addKey("starLinkGameSceneUI/btnRestart.png", kTagRestart, 230, 96, "star_btn_restart");
  stage::Node* hint = addKey("starLinkGameSceneUI/btnHint.png", kTagHint, 490, 96, "star_btn_hint");
  auto* badge = stage::Sprite::create("starLinkGameSceneUI/imgHintNumBottom.png");
  badge->setName("Image_hint_bottom");
  badge->setPosition(hint->x() + 62, hint->y() + 34);
  addChild(badge, kZUi + 1);
  auto* count = stage::Label::create("0", 26);
  count->setName("Label_hint_num");
  count->setTextColor(stage::Color4B(255, 255, 255, 255));
  count->setAnchor(0.5f, 0.5f);
  count->setPosition(badge->x(), badge->y());
  addChild(count, kZUi + 2);
  refreshGoldNum();
  refreshHintNum();
}

void StarLinkGameLayer::buildBoard() {
  boardNode_ = stage::Node::create();
  boardNode_->setName("star_board");
  addChild(boardNode_, kZBoard);
  const int n = map_.n;
  const char* tile = guide_ ? "starLinkGameSceneUI/imgBottom_guide.png" : "starLinkGameSceneUI/imgBottom.png";
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      auto* base = stage::Sprite::create(tile);
      base->setName(CellName("cell", x, y));
      base->setScale(static_cast<float>(geo_.scale));
      base->setPosition(geo_.CentreX(x), geo_.CentreY(y));
      boardNode_->addChild(base, kZBase);
      const int k = map_.At(map_.stars, x, y);
      if (!k) continue;
      auto* star = stage::Sprite::create("starLinkGameSceneUI/imgstar_" + std::to_string(k - 1) + ".png");
      star->setName(CellName("star", x, y));
      star->setScale(static_cast<float>(geo_.scale));
      star->setPosition(geo_.CentreX(x), geo_.CentreY(y));
      boardNode_->addChild(star, kZStar);
    }
  for (const char* name : {"star_tints", "star_roads", "star_marks"}) {
    auto* holder = stage::Node::create();
    holder->setName(name);
    boardNode_->addChild(holder, name[5] == 't' ? kZTint : name[5] == 'r' ? kZRoad : kZMarks);
  }
}

// Tinted tiles, road segments and right marks follow the board's state; the base tiles and the
// stars never change during a pass.
void StarLinkGameLayer::redraw() {
  if (!boardNode_) return;
  stage::Node* tints = boardNode_->childByName("star_tints");
  stage::Node* roads = boardNode_->childByName("star_roads");
  stage::Node* marks = boardNode_->childByName("star_marks");
  tints->removeAllChildren();
  roads->removeAllChildren();
  marks->removeAllChildren();
  const float scale = static_cast<float>(geo_.scale);
  auto tint = [&](int x, int y, int c) {
    auto* t = stage::Sprite::create("starLinkGameSceneUI/imgBottom_" + std::to_string(c) + ".png");
    t->setName(CellName("tint", x, y));
    t->setScale(scale);
    t->setPosition(geo_.CentreX(x), geo_.CentreY(y));
    tints->addChild(t);
  };
  for (int c = 0; c < starlink::kMaxColours; ++c) {
    const auto& col = board_.Colour(c);
    if (!col.present) continue;
    for (size_t i = 0; i < col.road.size(); ++i) {
      const auto& step = col.road[i];
      const int v = board_.Value(step.x, step.y);
      if (starlink::ColourOfValue(v) != c) continue;
      const bool star = starlink::IsStarValue(v);
      if (v == starlink::CommittedValue(c) || (star && (i == 0 || i + 1 == col.road.size())))
        tint(step.x, step.y, c);
      if (step.dir < 0) continue;
      auto* seg = stage::Sprite::create("starLinkGameSceneUI/imgRoad_" + std::to_string(c) + ".png");
      seg->setName(CellName("road", step.x, step.y));
      seg->setScale(1.05f * scale);
      seg->setPosition(geo_.CentreX(step.x) + starlink::kDx[step.dir] * 68 * scale,
                       geo_.CentreY(step.y) + starlink::kDy[step.dir] * 68 * scale);
      if (step.dir == 0 || step.dir == 2) seg->setRotation(90);
      roads->addChild(seg);
    }
    if (col.rightMarked && col.road.size() >= 2) {
      const StarPos ends[2] = {col.road.front().pos(), col.road.back().pos()};
      for (int e = 0; e < 2; ++e) {
        auto* mark = stage::Sprite::create("starLinkGameSceneUI/imgHintRight.png");
        mark->setName((e ? "star_link_right_end_" : "star_link_right_first_") + std::to_string(c));
        mark->setScale(scale);
        mark->setPosition(geo_.CentreX(ends[e].x), geo_.CentreY(ends[e].y));
        marks->addChild(mark);
      }
    }
  }
}

void StarLinkGameLayer::refreshCounters() {
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_link")))
    l->setText(std::to_string(board_.LinkedCount()));
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_link_all")))
    l->setText(std::to_string(board_.ColourCount()));
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_percent"))) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", board_.Coverage());
    l->setText(text);
  }
}

void StarLinkGameLayer::refreshClock() {
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_min"))) l->setText(TwoDigits(elapsed_ / 60));
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_second"))) l->setText(TwoDigits(elapsed_ % 60));
}

void StarLinkGameLayer::refreshGoldNum() {
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_gold"))) {
    const std::string text = std::to_string(ns_common::MyUserHelper::getInstance()->getTotalUserGold());
    l->setText(text);
    // Within the plate right of its coin: 88 units.
    l->setScale(std::min(0.9f, 88.0f / (kDigitW * static_cast<float>(text.size()))));
  }
}

void StarLinkGameLayer::refreshHintNum() {
  const int hints = starlink::HintsOwned(starlink::Store());
  if (auto* l = dynamic_cast<stage::Label*>(childByName("Label_hint_num"))) {
    l->setText(std::to_string(hints));
    l->setVisible(hints > 0);
  }
  if (stage::Node* b = childByName("Image_hint_bottom")) b->setVisible(hints > 0);
}

bool StarLinkGameLayer::touchBegan(const stage::Touch& t) {
  if (!loaded_ || hintRunning_ || over_ || anyLayerOpen()) return false;
  const auto cell = geo_.CellAt(t.location.x, t.location.y);
  if (!cell) return false;
  if (!board_.TouchBegin(cell)) return false;
  redraw();
  refreshCounters();
  return true;
}

void StarLinkGameLayer::touchMoved(const stage::Touch& t) {
  const auto cell = geo_.CellAt(t.location.x, t.location.y);
  if (!cell || !board_.Dragging()) return;
  board_.TouchMove(*cell);
  redraw();
  refreshCounters();
}

void StarLinkGameLayer::touchEnded(const stage::Touch&) {
  if (!board_.TouchActive()) return;
  board_.TouchEnd();
  redraw();
  refreshCounters();
  if (board_.Won()) gameOver();
  if (guide_) checkGuideStep();
}

void StarLinkGameLayer::touchCancelled() { board_.TouchCancel(); }
