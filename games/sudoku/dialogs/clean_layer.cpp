/*
 * Builds the end-of-difficulty dialog on the shared dialog base and, while doing so, offers either
 * a rating request or an interstitial ad. Its two box buttons come back through HandleItem, which
 * replaces the running scene in both cases. The optional rating button has its own click handler
 * and does not pass through HandleItem.
 */
#include "games/sudoku/dialogs/clean_layer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "framework/my_user_helper.h"
#include "games/sudoku/dialogs/dialog_routes.h"
#include "games/sudoku/game/mode_scenes.h"
#include "games/sudoku/game/normal_main_scene.h"
#include "framework/rating/game_reputation_layer.h"
#include "games/sudoku/rules/sudoku_globals.h"
#include "games/sudoku/rules/user_default_cfg.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/start_scene.h"
#include "stage/director.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace shudu {

namespace {
constexpr uint8_t kDim = 128;
constexpr float kSecondKeyGap = 45.f;
constexpr int kDefaultInterstitialEvery = 2;
constexpr int kRatingButtonZ = 2;

// The online parameter "shuduads" as a whole number, or the default.
int InterstitialEvery() {
  const std::string text = zorvane::common::getOnlineConfigParams("shuduads");
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtol leaves errno alone on success, so an old ERANGE would otherwise be taken for an
  // overflow of this value.
  errno = 0;
  const long value = std::strtol(begin, &end, 10);
  // No digits, or a number that does not fit an int, falls back to the default; long can be wider
  // than int, hence the explicit range test.
  if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) return kDefaultInterstitialEvery;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  // Only white space may follow the number: "3 " gives 3, while "3x" gives the default 2.
  return *end == '\0' ? int(value) : kDefaultInterstitialEvery;
}
}  // namespace

CCleanLayer* CCleanLayer::create(std::function<void()> callback) {
  return stage::makeAutoreleased<CCleanLayer>(std::move(callback));
}

bool CCleanLayer::init(std::function<void()> callback) {
  if (!initDialog(g_pCleanLayer, kDim, "CleanLayer/MsgBox.png")) return false;
  callback_ = std::move(callback);
  const stage::Size b = box()->size();
  stage::Button* other = addBoxButton("CleanLayer/OtherMode.png", kTagOtherMode, b.width / 2, b.height * 0.4f, "OtherMode");
  // One button height plus the gap below the first button; with a height of 100 the centres are
  // 145 apart.
  const float againY = b.height * 0.4f - (other->size().height + kSecondKeyGap);
  addBoxButton("CleanLayer/ReOne.png", kTagAgain, b.width / 2, againY, "ReOne");

  // The ad is requested only when no rating dialog was shown, so the player does not get both at
  // once.
  if (!ns_common::GameReputationLayer::showReputationDialog(this, 3, 3)) ZorvaneAd::showInterstitial(InterstitialEvery());
  if (ns_common::MyUserHelper::getInstance()->needShowReputation()) {
    const stage::Size visible = stage::Director::instance().designSize();
    auto* rate = stage::Button::create("reputation2.png");
    rate->setAnchor(0.5f, 0.5f);
    rate->setPosition(visible.width * 3 / 4 + 60, 220);
    rate->setName("Reputation");
    rate->setOnClick([](stage::Widget*) { zorvane::common::showComment(); });
    // Added to the layer and not to the box, so it stays in place while the box drops in, and is
    // drawn above it.
    addChild(rate, kRatingButtonZ);
  }
  dropIn();
  return true;
}

void CCleanLayer::HandleItem(int tag) {
  if (tag == kTagOtherMode) {
    SwitchToScene(CStartScene::create());
  } else if (tag == kTagAgain) {
    const int mode = CUserDefaultCfg::GetInstance()->GetMode();
    // The level number travels in this global, since CreateLevelScene is given only the mode; set
    // it before the call.
    g_iHurdleId = 1;
    SwitchToScene(CreateLevelScene(mode));
    removeFromParent();
  }
}

}  // namespace shudu
