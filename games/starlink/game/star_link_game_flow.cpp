// Buttons, hints, the tutorial's steps, the clock and the end of a pass.
#include <cstdio>

#include "framework/my_user_helper.h"
#include "games/starlink/common/star_common.h"
#include "games/starlink/game/star_link_game_layer.h"
#include "games/starlink/rules/star_progress.h"
#include "games/starlink/rules/star_tutorial.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/share_app.h"
#include "stage/actions.h"
#include "stage/label.h"
#include "stage/layer.h"
#include "stage/sprite.h"
#include "stage/ui/animation_cache.h"
#include "util/app_clock.h"

using starlink::StarPos;

// Takes the keys of the layer and of its popups alike, told apart by tag. Popup keys close their
// own layer first and then let the clock go on or start a pass.
void StarLinkGameLayer::touchButton(int tag) {
  // While a hint draws its road every key is dead, so no restart or second hint can change the
  // board under it.
  if (hintRunning_) return;
  starlink::PlayButtonSound();
  auto& store = starlink::Store();
  switch (tag) {
    case kTagHint:
      if (over_ || !loaded_) return;
      if (starlink::HintsOwned(store) >= 1) {
        hintOnce();
      } else {
        // The clock stops before the popup shows; buying, closing or the back key starts it again.
        stopGameTime();
        showHintLayer();
      }
      return;
    case kTagPause:
      if (over_) return;  // the end layer is on its way: a pause would stay over the next pass
      stopGameTime();
      showStopLayer();
      return;
    case kTagRestart:
      if (guide_) {
        // Leaving the tutorial by this key clears its flag, just as finishing it does.
        store.SetBool(starlink::keys::kIsGuide, false);
        starlink::OpenPassSelection();
        return;
      }
      // Between the win and the next pass a restart is refused. Once all passes are done the end
      // layer is closed and the finished grid remains, so the key works again.
      if (over_ && !allDone_) return;
      if (allDone_) continueGameTime();
      resetGame();
      return;
    case kTagShop:
      if (over_) return;
      openShop();
      return;
    case kTagNext:
      nextPass();
      return;
    case kTagReplay:
      closeLayer(starlink::kEndLayerName);
      resetGame();
      return;
    case kTagReturn:
      starlink::OpenPassSelection();
      return;
    case kTagContinue:
      closeLayer(starlink::kStopLayerName);
      continueGameTime();
      return;
    case kTagBuyHint: {
      closeLayer(starlink::kHintLayerName);
      continueGameTime();
      // Gold buys a hint only when there is something left to show.
      if (board_.NextHintColour() < 0) return;
      auto* profile = ns_common::MyUserHelper::getInstance();
      // The balance is checked before anything is taken. By now the popup is closed and the clock
      // runs, so a refused purchase simply returns to play.
      if (profile->getTotalUserGold() < starlink::kHintPrice) {
        zorvane::common::showToast(starlink::Text("star_link_has_not_enough_gold"));
        return;
      }
      // The hint bought here is the one hintOnce spends right after: the gold falls by the price
      // and the number of hints ends where it was.
      profile->changeUserGold(-starlink::kHintPrice);
      starlink::AddHints(store, 1);
      hintOnce();
      return;
    }
    case kTagCloseHint:
      closeLayer(starlink::kHintLayerName);
      continueGameTime();
      return;
    case kTagShare:
      shareApp(-1);
      return;
    default:
      return;
  }
}

void StarLinkGameLayer::resetGame() {
  zorvane::common::onEvent("xlx_restart");
  startPass();
  if (!guide_) ZorvaneAd::showBanner(1);
}

// Closes the end layer in both outcomes. When nothing is left to play, the stored choice and the
// finished grid stay as they are.
void StarLinkGameLayer::nextPass() {
  const auto next = starlink::NextPass(starlink::Store(), level_, pass_, starlink::PassCountOf(level_));
  if (next.allDone) {
    zorvane::common::showToast(starlink::Text("star_link_pass_all"));
    allDone_ = true;
  }
  closeLayer(starlink::kEndLayerName);
  if (allDone_) return;
  // The choice is stored before the pass starts, so it already names the new pass if the map fails
  // and the pass list opens.
  starlink::Store().SetInt(starlink::keys::kChooseLevel, next.level);
  starlink::Store().SetInt(starlink::keys::kChoosePass, next.pass);
  startPass();
  if (!loaded_) starlink::OpenPassSelection();  // the next map cannot be played: back to the list
}

void StarLinkGameLayer::stopGameTime() {
  // A second stop must not measure again, or the time spent paused would count: stopped at 40 s
  // and stopped again a minute later, it has to stay 40.
  if (!clockRunning_) return;
  elapsed_ = starlink::ElapsedSeconds(appclock::nowSeconds(), clockStart_);
  clockRunning_ = false;
}

void StarLinkGameLayer::continueGameTime() {
  if (clockRunning_ || over_ || guide_ || !loaded_) return;
  // The start is moved forward so that the pause drops out. With 40 s played and the clock at
  // 1100, the start becomes 1060, and at 1110 the pass has lasted 50 s.
  clockStart_ = appclock::nowSeconds() - elapsed_;
  clockRunning_ = true;
}

void StarLinkGameLayer::enterBackground() { stopGameTime(); }

void StarLinkGameLayer::enterForeground() {
  // With a popup open the clock stays stopped; closing that popup starts it.
  if (!anyLayerOpen()) continueGameTime();
}

void StarLinkGameLayer::onBackKey() {
  // One press closes one popup, the first found in this order. The end layer is not in the list,
  // so over it the key leaves for the pass list.
  for (const char* name : {starlink::kStopLayerName, starlink::kShopLayerName, starlink::kHintLayerName}) {
    stage::Node* open = parent() ? parent()->childByName(name) : nullptr;
    if (!open) continue;
    open->removeFromParent();
    continueGameTime();
    return;
  }
  starlink::OpenPassSelection();
}

void StarLinkGameLayer::hintOnce() {
  const int c = board_.NextHintColour();
  if (c < 0) return;  // every road already matches: nothing is spent
  auto& store = starlink::Store();
  // Set before the first step is scheduled, so touches and keys are shut out during the 0.1 s
  // until it runs.
  hintRunning_ = true;
  zorvane::common::onEvent("item", "");
  starlink::AddHints(store, -1);
  // The colour is marked as hinted in the store, under a key of its own, when the hint begins and
  // not when its road is complete.
  store.SetBool(starlink::keys::GameHint(c), true);
  refreshHintNum();
  refreshGoldNum();
  board_.BeginHint(c);
  redraw();
  schedule([this, c](float) { hintNextStep(c); }, 0.1f, "star_hint");
}

// Runs every 0.1 s for one hint. While HintStep answers true the road has grown and is shown; the
// first false ends the timer and settles the colour.
void StarLinkGameLayer::hintNextStep(int c) {
  if (board_.HintStep(c)) {
    redraw();
    // The newest segment grows from 15 % of its length.
    const auto& road = board_.Colour(c).road;
    // A road of a single cell has no segment to grow.
    if (road.size() >= 2 && boardNode_) {
      const auto& last = road.back();
      const std::string name = "road_" + std::to_string(last.x) + "_" + std::to_string(last.y);
      if (stage::Node* seg = boardNode_->childByName("star_roads")->childByName(name)) {
        // Along the segment's own x axis, turned or not.
        const float full = seg->scaleX();
        seg->setScaleX(full * 0.15f);
        seg->runAction(stage::ScaleTo::create(0.1f, full, seg->scaleY()));
      }
    }
    refreshCounters();
    return;
  }
  unschedule("star_hint");
  board_.EndHint(c);
  redraw();
  refreshCounters();
  // A hint can complete the board without any touch, so the win is tested here too, and it also
  // requires every colour to be linked.
  if (board_.Won() && board_.LinkedCount() == board_.ColourCount()) gameOver();
  // The lock is lifted 0.3 s later, which is still before the end layer appears 0.5 s after a win,
  // so that layer's keys respond.
  scheduleOnce([this](float) { hintRunning_ = false; }, 0.3f, "star_hint_done");
}

void StarLinkGameLayer::gameOver() {
  // A win can be reported more than once for a pass; this keeps the record and the gold to a
  // single time.
  if (over_) return;
  over_ = true;
  board_.SetOver(true);
  auto& store = starlink::Store();
  // The tutorial records no win and pays nothing. Its flag is cleared after half a second,
  // together with the move to the pass list.
  if (guide_) {
    scheduleOnce([](float) {
      starlink::Store().SetBool(starlink::keys::kIsGuide, false);
      starlink::OpenPassSelection();
    }, 0.5f, "star_guide_done");
    return;
  }
  // Freezes the elapsed time at the moment of the win, ahead of the delay before the end layer.
  stopGameTime();
  unschedule("star_clock");
  const int n = starlink::GridSizeOf(level_);
  // The pass is reported counting from 1: index 11 on a grid of 6 gives "6_12".
  zorvane::common::onEvent("xlx_win", std::to_string(n) + "_" + std::to_string(pass_ + 1));
  // The cast comes before the multiplication, so the milliseconds are computed in 64 bits.
  zorvane::common::onEventDuration("playtime_xlx", std::to_string(n), static_cast<int64_t>(playSeconds_) * 1000);
  // The win is stored before anything is shown: a player who leaves (or an app killed) in the
  // half second before the end layer keeps the opened pass, the flag and the gold.
  winGold_ = starlink::RecordWin(store, level_, pass_, starlink::PassCountOf(level_));
  if (winGold_ > 0) {
    ns_common::MyUserHelper::getInstance()->changeUserGold(winGold_);
    refreshGoldNum();
  }
  scheduleOnce([this](float) { showEndLayer(); }, 0.5f, "star_end");
}

void StarLinkGameLayer::setupGuideStep() {
  for (int x = 0; x < map_.n; ++x)
    for (int y = 0; y < map_.n; ++y)
      removeChildByName("gray_layer_" + std::to_string(x) + "_" + std::to_string(y));
  removeChildByName("star_link_guide_finger");
  if (auto* msg = dynamic_cast<stage::Label*>(childByName("Label_msg")))
    msg->setText(starlink::Text("star_link_guide_text_" + std::to_string(guideStep_)));
  const auto path = starlink::TutorialFingerPath(guideStep_);
  if (path.empty()) {
    // No value lifts the limit, so from this step on every colour may be drawn.
    board_.SetGuidedColour(std::nullopt);
    return;
  }
  const int guided = guideStep_ + 1;
  // The board gets the same number that picks the uncovered cells, so what can be touched matches
  // what is seen.
  board_.SetGuidedColour(guided);
  for (int x = 0; x < map_.n; ++x)
    for (int y = 0; y < map_.n; ++y) {
      if (map_.At(map_.solution, x, y) == guided) continue;
      auto* gray = stage::LayerColor::create(stage::Color4B(0, 0, 0, 192), stage::Size(139, 139));
      gray->setName("gray_layer_" + std::to_string(x) + "_" + std::to_string(y));
      gray->setPosition(static_cast<float>(geo_.CentreX(x) - 69.5), static_cast<float>(geo_.CentreY(y) - 69.5));
      addChild(gray, 7);
    }
  auto at = [&](StarPos p) {
    // The aim point lies 10 units to the right of the cell's centre and 10 below it.
    return stage::Vec2(static_cast<float>(geo_.CentreX(p.x) + 10), static_cast<float>(geo_.CentreY(p.y) - 10));
  };
  auto* finger = stage::Sprite::create("starLinkGameSceneUI/fingerAnimation/guideFinger0001.png");
  finger->setName("star_link_guide_finger");
  finger->setAnchor(0.2f, 0.9f);
  finger->setPosition(at(path.front()));
  finger->setOpacity(0);
  addChild(finger, 8);
  if (stage::Animation* frames = stage::AnimationCache::instance().get("guide_finger"))
    finger->runAction(stage::RepeatForever::create(stage::Animate::create(frames)));
  // Leg times of each step's path; the whole path repeats every 5 s.
  static const std::vector<float> kLegs[3] = {{1.4f}, {0.6f, 0.8f}, {0.45f, 0.8f, 1.65f}};
  std::vector<stage::FiniteAction*> once = {stage::Place::create(at(path.front())), stage::FadeIn::create(0.3f)};
  // The step picks the row of leg times. Steps without a path have returned above, which keeps the
  // index within the three rows.
  for (size_t i = 1; i < path.size(); ++i) once.push_back(stage::MoveTo::create(kLegs[guideStep_][i - 1], at(path[i])));
  once.push_back(stage::FadeOut::create(0.3f));
  once.push_back(stage::DelayTime::create(0.5f));
  std::vector<stage::FiniteAction*> cycle = once;
  float length = 0.3f + 0.3f + 0.5f;
  for (float leg : kLegs[guideStep_]) length += leg;
  // The first two steps trace their road twice per cycle, the third once, since its four
  // legs-and-fades round is already 4 s long.
  if (guideStep_ < 2) {
    std::vector<stage::FiniteAction*> again = {stage::Place::create(at(path.front())), stage::FadeIn::create(0.3f)};
    for (size_t i = 1; i < path.size(); ++i)
      again.push_back(stage::MoveTo::create(kLegs[guideStep_][i - 1], at(path[i])));
    again.push_back(stage::FadeOut::create(0.3f));
    again.push_back(stage::DelayTime::create(0.5f));
    cycle.insert(cycle.end(), again.begin(), again.end());
    length *= 2;
  }
  if (length < 5.0f) cycle.push_back(stage::DelayTime::create(5.0f - length));
  finger->runAction(stage::RepeatForever::create(stage::Sequence::create(cycle)));
}

void StarLinkGameLayer::checkGuideStep() {
  // Step and colour index run together: step 0 waits for colour 0, which the solution grid writes
  // as 1.
  if (guideStep_ >= starlink::kTutorialSteps || !board_.Colour(guideStep_).finished) return;
  ++guideStep_;
  // After the last step nothing is set up again, so its message stays until the screen changes.
  if (guideStep_ < starlink::kTutorialSteps) setupGuideStep();
}
