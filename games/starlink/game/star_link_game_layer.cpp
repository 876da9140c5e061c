/*
 * Runs a pass from its first picture to the win. startPass throws away all children and rebuilds
 * them from the map, while listeners and finger frames are set up once in init. A touch is turned
 * into a cell, given to the board, and the view and counters are then drawn from the board's new
 * state. Keys of the layer and its popups meet in touchButton. Progress, clock and pass choice
 * live in flow_, and hintRunning_ shuts out touches and keys while a hint is drawn.
 */
#include "games/starlink/game/star_link_game_layer.h"

#include <algorithm>
#include <cstdio>

#include "framework/my_user_helper.h"
#include "framework/stat_counters.h"
#include "games/starlink/common/star_common.h"
#include "games/starlink/game/star_guide_view.h"
#include "games/starlink/rules/star_progress.h"
#include "games/starlink/rules/star_tutorial.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/share_app.h"
#include "stage/char_map_label.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/label.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/ui/animation_cache.h"
#include "stage/ui/button.h"

namespace {

// Plates sit one below kZUi and the hint badge above it, so numbers are not hidden by their
// backgrounds.
constexpr int kZBoard = 3, kZUi = 9;
constexpr const char* kDigits = "starLinkGameSceneUI/numbers.png";  // "/0123456789:"
constexpr int kDigitW = 30, kDigitH = 44;

// Pads to two digits and cuts nothing: 7 gives "07" and 125 stays "125".
std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

stage::CharMapLabel* Digits(stage::Node* parent, const std::string& name, float x, float y, float anchorX = 0.5f) {
  // The picture starts at '/', the character just before '0', and ends at ':', just after '9', so
  // one strip covers digits, slash and colon.
  auto* label = stage::CharMapLabel::create("0", kDigits, kDigitW, kDigitH, '/');
  label->setName(name);
  label->setAnchor(anchorX, 0.5f);
  label->setPosition(x, y);
  parent->addChild(label, kZUi);
  return label;
}

// The host's answer to a reward video of the end or stop layer: the pay, and the balance shown
// by the game still on screen, if any (the answer may come after the pass was left).
void CoinVideoAnswered(int code) {
  // The pay does not depend on the layer. The layer is searched by name in the running scene
  // instead of being kept as a pointer, which could outlive it.
  if (!starlink::PayCoinVideo(code)) return;
  stage::Scene* running = stage::Director::instance().runningScene();
  if (auto* layer = running ? dynamic_cast<StarLinkGameLayer*>(running->childByName(starlink::kGameLayerName)) : nullptr)
    layer->refreshGoldNum();
}

stage::Label* Caption(stage::Node* parent, const std::string& key, float x, float y, float size = 26) {
  auto* label = stage::Label::create(starlink::Text(key), size);
  // The text's key is also part of the node's name, so the label can be found whatever language is
  // shown.
  label->setName("Label_" + key);
  label->setTextColor(stage::Color4B(120, 96, 170, 255));
  label->setAnchor(0.5f, 0.5f);
  label->setPosition(x, y);
  parent->addChild(label, kZUi);
  return label;
}

}  // namespace

StarLinkGameLayer* StarLinkGameLayer::create() { return stage::makeAutoreleased<StarLinkGameLayer>(); }

// Does what is needed once per layer; startPass, called last, may run many times afterwards and
// relies on it.
bool StarLinkGameLayer::init() {
  if (!stage::Layer::init()) return false;
  setName(starlink::kGameLayerName);
  setSize(stage::Director::instance().designSize());
  // Attached before the first pass starts, because touches and keys ask popups_ whether something
  // is open.
  popups_.Attach(this, [this](int tag) { touchButton(tag); }, CoinVideoAnswered);
  // The finger of the tutorial: twelve frames, 0.1 s each.
  stage::AnimationCache::instance().loadPattern(
      "guide_finger", "starLinkGameSceneUI/fingerAnimation/guideFinger000%d.png", {}, 1, 12, 0.1f);
  stage::TouchListener* touches = stage::listenTouches(this, true);
  touches->onBegan = [this](const stage::Touch& t) { return touchBegan(t); };
  touches->onMoved = [this](const stage::Touch& t) { touchMoved(t); };
  touches->onEnded = [this](const stage::Touch& t) { touchEnded(t); };
  touches->onCancelled = [this](const stage::Touch&) { touchCancelled(); };
  listenToKeys();
  startPass();
  return true;
}

void StarLinkGameLayer::onEnter() {
  stage::Layer::onEnter();
  if (!flow_.guide()) ZorvaneAd::showBanner(1);
  Stat_GameStartTime();
  // Counts play time apart from the pass clock. It has its own name, so removing "star_clock" at a
  // win or restart does not end it.
  schedule([this](float) { flow_.CountPlaySecond(); }, 1.0f, "star_play_time");
}

void StarLinkGameLayer::onExit() {
  ZorvaneAd::hideBanner();
  // Closes the measurement opened in onEnter under two names, one for the game as a whole and one
  // for the grid size.
  Stat_GameStopTime("xlx");
  Stat_GameStopTime(("playtime_xlx_" + std::to_string(starlink::GridSizeOf(flow_.level()))).c_str());
  stage::Layer::onExit();
}

// Used for the first pass, a restart and the next pass. The old timers and actions go before the
// children, so that none of them runs against nodes that are being replaced.
void StarLinkGameLayer::startPass() {
  unschedule("star_clock");
  unschedule("star_hint");
  stopAllActions();
  removeAllChildren();
  // The view's node was among the removed children; without this a redraw would follow a dangling
  // pointer.
  view_.Forget();
  auto& store = starlink::Store();
  flow_.Begin();
  // Needed because the hint's timer was just removed: an interrupted hint would otherwise never
  // clear its own lock.
  hintRunning_ = false;
  guideStep_ = 0;
  // The hint marks belong to one attempt, so each start clears them for every colour.
  for (int c = 0; c < starlink::kMaxColours; ++c) store.SetBool(starlink::keys::GameHint(c), false);
  flow_.LoadMap(map_, geo_);
  board_.Load(map_);
  // Drops a limit left from a tutorial step; setupGuideStep sets a new one below if this is the
  // tutorial.
  board_.SetGuidedColour(std::nullopt);
  const stage::Size visible = stage::Director::instance().designSize();
  auto* bac = stage::Sprite::create(starlink::kBackground);
  bac->setPosition(visible.width / 2, visible.height / 2);
  addChild(bac, 0);
  // Built before the map is known to be usable, so that the keys to leave the screen exist even
  // when no grid can be shown.
  buildTop();
  if (!flow_.loaded()) return;  // logged by the loader; the screen shows less
  view_.Build(this, kZBoard, map_, geo_, flow_.guide());
  redraw();
  refreshCounters();
  // The tutorial returns here, before the start is reported and the clock is started.
  if (flow_.guide()) {
    setupGuideStep();
    return;
  }
  zorvane::common::onEvent("xlx_start");
  flow_.StartClock();
  refreshClock();
  schedule([this](float) {
    // A pause leaves the timer scheduled and only makes its ticks do nothing, so going on needs no
    // new schedule.
    if (!flow_.clockRunning()) return;
    flow_.TickClock();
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
  // The key passes its tag on by value, so all keys share one handler and differ only in number.
  key->setOnClick([this, tag](stage::Widget*) { touchButton(tag); });
  addChild(key, kZUi);
  return key;
}

void StarLinkGameLayer::buildTop() {
  const int n = starlink::GridSizeOf(flow_.level());
  // The tutorial gets just a skip key and a message. The counters are therefore absent, which is
  // why the refresh methods check each label they look up.
  if (flow_.guide()) {
    // The skip key carries the restart tag; touchButton tells the two apart by asking whether the
    // tutorial is running.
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
  // This number ends at its x and the one after the cross begins at its x, so a two-digit size
  // grows outwards on both sides.
  Digits(this, "AtlasLabel_title_level_left", 322, 1205, 1)->setText(std::to_string(n));
  auto* times = stage::Sprite::create("starLinkGameSceneUI/imgX.png");
  times->setPosition(360, 1205);
  addChild(times, kZUi);
  Digits(this, "AtlasLabel_title_level_right", 398, 1205, 0)->setText(std::to_string(n));
  Caption(this, "star_link_pass_title", 350, 1150, 24)->setAnchor(1, 0.5f);
  const int pass = flow_.pass();
  // Passes are shown counting from 1 with at least two digits: index 0 reads "01", 8 reads "09"
  // and 9 reads "10".
  Digits(this, "AtlasLabel_pass", 360, 1150, 0)->setText(pass < 9 ? "0" + std::to_string(pass + 1)
                                                                  : std::to_string(pass + 1));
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
  // The linked count is aligned to its right end and the total to its left, so the slash between
  // them can stay fixed.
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
  // Placed from the key's own position, but added to the layer, so the badge and its number have
  // to be hidden separately from the key.
  badge->setPosition(hint->x() + 62, hint->y() + 34);
  addChild(badge, kZUi + 1);
  auto* count = stage::Label::create("0", 26);
  count->setName("Label_hint_num");
  count->setTextColor(stage::Color4B(255, 255, 255, 255));
  count->setAnchor(0.5f, 0.5f);
  count->setPosition(badge->x(), badge->y());
  addChild(count, kZUi + 2);
  // The labels were made with "0"; this fills in the real balance and number of hints.
  refreshGoldNum();
  refreshHintNum();
}

void StarLinkGameLayer::refreshCounters() {
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_link")))
    l->setText(std::to_string(board_.LinkedCount()));
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_link_all")))
    l->setText(std::to_string(board_.ColourCount()));
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_percent"))) {
    char text[16];
    // Rounds to a whole number, so 66.7 reads "67" and 99.6 already reads "100". The text is no
    // proof of a full grid; Won decides that.
    std::snprintf(text, sizeof text, "%.0f", board_.Coverage());
    l->setText(text);
  }
}

void StarLinkGameLayer::refreshClock() {
  const int elapsed = flow_.elapsed();
  // 125 seconds show as 02 and 05. From 100 minutes on the minutes take a third digit.
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_min"))) l->setText(TwoDigits(elapsed / 60));
  if (auto* l = dynamic_cast<stage::CharMapLabel*>(childByName("AtlasLabel_second"))) l->setText(TwoDigits(elapsed % 60));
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
    // With no hints left the number and its badge vanish together, and the hint key then opens the
    // offer to buy one.
    l->setVisible(hints > 0);
  }
  if (stage::Node* b = childByName("Image_hint_bottom")) b->setVisible(hints > 0);
}

bool StarLinkGameLayer::touchBegan(const stage::Touch& t) {
  // Refusing the touch here keeps the board still before the map is loaded, during a hint, after
  // the win and under an open popup.
  if (!flow_.loaded() || hintRunning_ || flow_.over() || popups_.AnyOpen()) return false;
  const auto cell = geo_.CellAt(t.location.x, t.location.y);
  if (!cell) return false;
  // The board may refuse the cell too; nothing has changed then, so nothing is redrawn.
  if (!board_.TouchBegin(cell)) return false;
  redraw();
  refreshCounters();
  return true;
}

void StarLinkGameLayer::touchMoved(const stage::Touch& t) {
  const auto cell = geo_.CellAt(t.location.x, t.location.y);
  // Outside the grid the finger is ignored and the road stays as it was, so the drag can go on
  // when it returns.
  if (!cell || !board_.Dragging()) return;
  board_.TouchMove(*cell);
  redraw();
  refreshCounters();
}

void StarLinkGameLayer::touchEnded(const stage::Touch&) {
  if (!board_.TouchActive()) return;
  // The road is settled first, because both Won and the tutorial's check look at the state after
  // the lift.
  board_.TouchEnd();
  redraw();
  refreshCounters();
  if (board_.Won()) gameOver();
  // Runs even when the same lift won the tutorial: gameOver only schedules the way out, so the
  // layer's nodes are still there.
  if (flow_.guide()) checkGuideStep();
}

void StarLinkGameLayer::touchCancelled() { board_.TouchCancel(); }

void StarLinkGameLayer::touchButton(int tag) {
  // Covers the popup keys as well, since they arrive here through the handler given to popups_.
  if (hintRunning_) return;
  starlink::PlayButtonSound();
  auto& store = starlink::Store();
  switch (tag) {
    case kTagHint:
      if (flow_.over() || !flow_.loaded()) return;
      // An owned hint is used at once; without one the clock stops and the offer opens instead.
      if (starlink::HintsOwned(store) >= 1) {
        hintOnce();
      } else {
        stopGameTime();
        popups_.ShowHint();
      }
      return;
    case kTagPause:
      if (flow_.over()) return;  // the end layer is on its way: a pause would stay over the next pass
      stopGameTime();
      popups_.ShowStop();
      return;
    case kTagRestart:
      if (flow_.guide()) {
        store.SetBool(starlink::keys::kIsGuide, false);
        starlink::OpenPassSelection();
        return;
      }
      // After a win the key stays refused until nextPass finds all passes done, because the end
      // layer offers its own replay.
      if (flow_.over() && !flow_.allDone()) return;
      if (flow_.allDone()) continueGameTime();
      resetGame();
      return;
    case kTagShop:
      if (flow_.over()) return;
      openShop();
      return;
    case kTagNext:
      nextPass();
      return;
    case kTagReplay:
      // The end layer is closed through popups_ before the pass is rebuilt, so it does not stay
      // over the new grid.
      popups_.Close(starlink::kEndLayerName);
      resetGame();
      return;
    case kTagReturn:
      starlink::OpenPassSelection();
      return;
    case kTagContinue:
      popups_.Close(starlink::kStopLayerName);
      continueGameTime();
      return;
    case kTagBuyHint:
      buyHint();
      return;
    case kTagCloseHint:
      popups_.Close(starlink::kHintLayerName);
      continueGameTime();
      return;
    case kTagShare:
      shareApp(-1);
      return;
    default:
      return;
  }
}

void StarLinkGameLayer::buyHint() {
  // The popup closes and the clock goes on before any test, so each early return below leaves the
  // pass in play.
  popups_.Close(starlink::kHintLayerName);
  continueGameTime();
  // Gold buys a hint only when there is something left to show.
  if (board_.NextHintColour() < 0) return;
  auto* profile = ns_common::MyUserHelper::getInstance();
  if (profile->getTotalUserGold() < starlink::kHintPrice) {
    zorvane::common::showToast(starlink::Text("star_link_has_not_enough_gold"));
    return;
  }
  // The price is taken and one hint added, which hintOnce spends at once; it also refreshes the
  // gold and hint numbers, so neither is done here.
  profile->changeUserGold(-starlink::kHintPrice);
  starlink::AddHints(starlink::Store(), 1);
  hintOnce();
}

void StarLinkGameLayer::openShop() {
  // Asked before the clock is stopped: if the shop did not open, its closing callback would never
  // come to start the clock again.
  if (!popups_.CanShow(starlink::kShopLayerName)) return;
  stopGameTime();
  popups_.ShowShop(
      [this] {
        // The shop can change the gold and the hints, so both numbers behind it are read anew from
        // where they are stored.
        refreshGoldNum();
        refreshHintNum();
      },
      [this] { continueGameTime(); });
}

void StarLinkGameLayer::resetGame() {
  zorvane::common::onEvent("xlx_restart");
  startPass();
  // The tutorial goes without a banner here, as it does in onEnter.
  if (!flow_.guide()) ZorvaneAd::showBanner(1);
}

void StarLinkGameLayer::nextPass() {
  // MoveOn settles which pass comes next before startPass loads it; swapping the two would load
  // the old pass again.
  const auto next = flow_.MoveOn();
  if (next.allDone) zorvane::common::showToast(starlink::Text("star_link_pass_all"));
  popups_.Close(starlink::kEndLayerName);
  // With all passes done the finished grid stays on screen, and the restart key becomes usable.
  if (flow_.allDone()) return;
  startPass();
  if (!flow_.loaded()) starlink::OpenPassSelection();  // the next map cannot be played: back to the list
}

void StarLinkGameLayer::stopGameTime() { flow_.StopClock(); }

void StarLinkGameLayer::continueGameTime() { flow_.ContinueClock(); }

void StarLinkGameLayer::enterBackground() { stopGameTime(); }

void StarLinkGameLayer::enterForeground() {
  // Coming back to an open popup must not start the clock behind it; closing that popup does.
  if (!popups_.AnyOpen()) continueGameTime();
}

void StarLinkGameLayer::onBackKey() {
  // An open popup that accepts the key uses up the press, so one press never both closes it and
  // leaves the pass.
  if (popups_.CloseForBack()) {
    continueGameTime();
    return;
  }
  // Over a pass in play the back key pauses, as the pause button does; a finished pass (its end
  // layer) and the tutorial leave for the pass list, where nothing is lost.
  if (!flow_.over() && flow_.loaded() && !flow_.guide() && !popups_.AnyOpen()) {
    stopGameTime();
    popups_.ShowStop();
    return;
  }
  starlink::OpenPassSelection();
}

void StarLinkGameLayer::hintOnce() {
  const int c = board_.NextHintColour();
  // Tested before the lock, the event and the payment, so a refused hint leaves no trace.
  if (c < 0) return;  // every road already matches: nothing is spent
  auto& store = starlink::Store();
  hintRunning_ = true;
  zorvane::common::onEvent("item", "");
  // The hint is spent at the start; leaving the screen while its road is drawn does not give it
  // back.
  starlink::AddHints(store, -1);
  store.SetBool(starlink::keys::GameHint(c), true);
  refreshHintNum();
  refreshGoldNum();
  board_.BeginHint(c);
  // Shows what BeginHint changed on the board at once, not only at the first step 0.1 s later.
  redraw();
  schedule([this, c](float) { hintNextStep(c); }, 0.1f, "star_hint");
}

void StarLinkGameLayer::hintNextStep(int c) {
  // True means that the road got one more step. The redraw has to come before the growth, which
  // animates the sprite that the redraw just made.
  if (board_.HintStep(c)) {
    redraw();
    view_.GrowNewestSegment(board_, c);
    refreshCounters();
    return;
  }
  // The timer is removed first, so the closing part below runs once per hint.
  unschedule("star_hint");
  board_.EndHint(c);
  redraw();
  refreshCounters();
  if (board_.Won() && board_.LinkedCount() == board_.ColourCount()) gameOver();
  // Released 0.3 s after the last step. After a win the end layer comes at 0.5 s, so its keys are
  // not blocked by the hint.
  scheduleOnce([this](float) { hintRunning_ = false; }, 0.3f, "star_hint_done");
}

void StarLinkGameLayer::gameOver() {
  // Both a lifted finger and a finished hint can lead here; the second call is dropped, so a win
  // pays once.
  if (flow_.over()) return;
  flow_.End();
  // The board is told as well, since it handles touches by its own state and does not see flow_.
  board_.SetOver(true);
  // The tutorial leaves here without a win event, a record or gold; half a second later its flag
  // is cleared and the pass list opens.
  if (flow_.guide()) {
    scheduleOnce([](float) {
      starlink::Store().SetBool(starlink::keys::kIsGuide, false);
      starlink::OpenPassSelection();
    }, 0.5f, "star_guide_done");
    return;
  }
  // Stops the clock now, so that the time passed to the end layer does not include the half second
  // of waiting.
  stopGameTime();
  unschedule("star_clock");
  const int n = starlink::GridSizeOf(flow_.level());
  zorvane::common::onEvent("xlx_win", std::to_string(n) + "_" + std::to_string(flow_.pass() + 1));
  zorvane::common::onEventDuration("playtime_xlx", std::to_string(n), static_cast<int64_t>(flow_.playSeconds()) * 1000);
  // The win is stored before anything is shown: a player who leaves (or an app killed) in the
  // half second before the end layer keeps the opened pass, the flag and the gold.
  if (const int gold = flow_.RecordWin(); gold > 0) {
    // Only a positive amount is paid and shown. The end layer asks flow_ for the same amount
    // later.
    ns_common::MyUserHelper::getInstance()->changeUserGold(gold);
    refreshGoldNum();
  }
  scheduleOnce([this](float) { popups_.ShowEnd(flow_.winGold(), flow_.elapsed()); }, 0.5f, "star_end");
}

// The guidance and the board's limit come from one call, so they cannot disagree; an empty answer
// frees all colours.
void StarLinkGameLayer::setupGuideStep() { board_.SetGuidedColour(ShowGuideStep(this, map_, geo_, guideStep_)); }

void StarLinkGameLayer::checkGuideStep() {
  // Looks at the colour whose index equals the step, so finishing another colour does not move the
  // tutorial on.
  if (guideStep_ >= starlink::kTutorialSteps || !board_.Colour(guideStep_).finished) return;
  ++guideStep_;
  // Past the last step the counter alone moves, and the test above then turns every further call
  // away.
  if (guideStep_ < starlink::kTutorialSteps) setupGuideStep();
}
