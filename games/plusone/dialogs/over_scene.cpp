/*
 * Presents a GameResult that is already settled and leads on to a new game or the start scene.
 * init() loads the layout, wires the buttons and hides what is not known yet; onEnter() writes the
 * numbers and starts the frame updates. update() then asks for the rank answer until it arrives.
 * Playing again removes the layer and runs the callback given to setCallbackFunc(), while going
 * home replaces the whole scene.
 */
#include "games/plusone/dialogs/over_scene.h"

#include "framework/rating/game_reputation_layer.h"
#include "games/plusone/rules/addone_mode.h"
#include "games/plusone/texts.h"
#include "platform/zorvane_ad.h"
#include "shell/base_scene.h"
#include "shell/rewards.h"
#include "shell/share_app.h"
#include "shell/start_scene.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/ui/button.h"
#include "stage/ui/digit_text.h"
#include "stage/ui/layout_builder.h"
#include "stage/ui/text.h"
#include "util/number_text.h"
#include "util/pub_string.h"

namespace plusone {

namespace {
// Kept in memory only, so it starts at 0 with each launch; onEnter() raises it.
int g_finishedGames = 0;
const stage::Vec2 kVideoAt(630, 560);
constexpr int kVideoZ = 10;
constexpr int kBannerPosition = 1;
constexpr size_t kRewardLineBytes = 255;

void GoHome() { stage::Director::instance().replaceScene(CStartScene::create()); }
}  // namespace

std::optional<std::string> BeatLine(const ns_common::SRankResult& answer) {
  const std::optional<int> percent = ns_common::beatenPercent(answer);
  if (!percent) return std::nullopt;
  return PUB_FillNumber(N2048_Ln_BeatCountStr, *percent);
}

void AddOne_OverShow(int flag, stage::Node* node) {
  if (flag != 1) return;
  if (!ns_common::GameReputationLayer::showReputationDialog(node, 3, 3)) ZorvaneAd::showInterstitial(1);
}

int N2048_OverScene::finishedGames() { return g_finishedGames; }

N2048_OverScene* N2048_OverScene::create(const GameResult& result) {
  return stage::makeAutoreleased<N2048_OverScene>(result);
}

bool N2048_OverScene::init(const GameResult& result) {
  if (!stage::Layer::init()) return false;
  setName(kName);
  result_ = result;
  rankRequest_ = result.rankRequest;
  root_ = stage::loadLayout("OverLayer_2.json");
  if (root_) {
    addChild(root_);
    // The click handler keeps its own copy of the action, since the parameter is gone once this
    // helper returns. A button the layout lacks is skipped.
    auto button = [this](const char* name, std::function<void()> action) {
      if (auto* b = stage::findWidgetAs<stage::Button>(root_, name))
        b->setOnClick([action](stage::Widget*) { action(); });
    };
    button("btn_restart", [this] { onRestart(); });
    button("btn_gohome", [] { GoHome(); });
    button("btn_share", [this] { shareApp(result_.score); });
    // Hidden until onEnter() has compared the scores.
    if (auto* mark = stage::findWidgetByName(root_, "btn_NewMark")) mark->setVisible(false);
    if (auto* caption = stage::findWidgetAs<stage::Text>(root_, "txt_score")) caption->setText(N2048_Ln_ThisTimeScoreStr);
    if (auto* beat = stage::findWidgetByName(root_, "txt_beat")) beat->setVisible(false);
  }
  // The screen takes every touch its buttons do not, and the back key goes home.
  stage::guardAsModal(this);
  stage::KeyListener* keys = stage::listenKeys(this);
  keys->setSwallow(true);
  keys->onReleased = [](stage::Key key) {
    if (key == stage::Key::Back) GoHome();
  };
  // Made in code and outside the layout check, so the video button is there even when the layout
  // fails to load.
  ZorvaneAd::createVideoPalyBtn(this, "", kVideoAt, kVideoZ, 0, coinVideoCallback);
  return true;
}

void N2048_OverScene::onEnter() {
  stage::Layer::onEnter();
  ++g_finishedGames;
  const int gold = result_.gold;
  if (root_) {
    // Equality decides: best 500 with score 500 shows the mark, best 800 with score 500 does not.
    if (auto* mark = stage::findWidgetByName(root_, "btn_NewMark")) mark->setVisible(result_.best == result_.score);
    if (auto* digits = stage::findWidgetAs<stage::DigitText>(root_, "txt_score_num"))
      digits->setText(PUB_strformat("%d", result_.score));
    if (auto* reward = stage::findWidgetAs<stage::Text>(root_, "txt_reward_gold")) {
      // A score too small for any gold says how gold is earned instead of "0 gold".
      const std::string line = gold >= 1 ? PUB_FillNumber(N2048_Ln_RewardGold, gold) : std::string(N2048_Ln_NoRewardGold);
      // The limit counts bytes, not characters; a Chinese character usually takes three in UTF-8.
      reward->setText(PUB_CutUtf8(line, kRewardLineBytes));
      reward->setVisible(true);
    }
  }
  scheduleUpdate();
}

void N2048_OverScene::onEnterTransitionDidFinish() {
  stage::Layer::onEnterTransitionDidFinish();
  AddOne_OverShow(0, this);
}

void N2048_OverScene::update(float) {
  // Empty when no question was sent or its answer has been taken, so later frames end here.
  if (!rankRequest_) return;
  std::optional<ns_common::SRankResult> answer = ns_common::CGameBaseInfo::TakeScoreRank(*rankRequest_);
  if (!answer || !root_) return;
  // Cleared before the label is looked up, so the asking stops even if the layout has no
  // "txt_beat".
  rankRequest_.reset();
  auto* beat = stage::findWidgetAs<stage::Text>(root_, "txt_beat");
  if (!beat) return;
  // Without a share to show, the label stays hidden as init() left it.
  if (std::optional<std::string> line = BeatLine(*answer)) {
    beat->setText(*line);
    beat->setVisible(true);
  }
}

void N2048_OverScene::onRestart() {
  ZorvaneAd::showBanner(kBannerPosition);
  // Copied first because removeFromParent() may destroy this layer and restart_ with it. No member
  // may be used after that call.
  std::function<void()> restart = restart_;
  removeFromParent();
  if (restart) restart();
}

}  // namespace plusone
