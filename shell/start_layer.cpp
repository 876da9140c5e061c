/*
 * Builds the start menu and answers its buttons. An entry's code becomes the button's tag, comes
 * back through the release callback and picks the case in HandleItem or HandleOtherItem. Games
 * open through openGame by their registered name, except that the Sudoku entry of the six-game
 * menu first puts the size chooser over the scene. Building the menu also starts the host's rating
 * check, and the reward video reports to coinVideoCallback.
 */
#include "shell/start_layer.h"

#include <functional>

#include "framework/online/ads_button.h"
#include "framework/online/kvl_common_param_get.h"
#include "platform/zorvane_ad.h"
#include "platform/settings.h"
#include "platform/zorvane_common.h"
#include "shell/language.h"
#include "shell/menu_button.h"
#include "shell/more_hidden_game.h"
#include "shell/rewards.h"
#include "shell/scene_registry.h"
#include "shell/select_item_layer.h"
#include "shell/share_app.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "util/log.h"

namespace {
constexpr const char* kTag = "menu";
// A rating visit pays once the player has been away at least this long (the store page).
constexpr int kCommentMinSeconds = 360;
constexpr int kButtonZ = 2;
constexpr int kPromotionZ = 9;
constexpr int kVideoZ = 10;
constexpr int kVideoFlag = 0;
const stage::Color3B kFadeColour(30, 30, 30);
// The app's name above the buttons, and a line under it.
constexpr float kTitleY = 1045.f;
constexpr float kTitleSize = 92.f;
constexpr float kTaglineSize = 32.f;
const stage::Color4B kTitleColour(0x2A, 0x52, 0xAE, 255);
const stage::Color4B kTaglineColour(0x5B, 0x67, 0x81, 255);

// The code serves twice, as the button's tag and as the case in HandleItem, so a new entry needs a
// case there.
struct MenuEntry {
  int code;
  const char* picture;
};
// Every game, top to bottom.
constexpr MenuEntry kSixGames[] = {
    {CStartLayer::kSudoku, "MoreGameStartScene/Sudoku.png"},
    {CStartLayer::kArithmetic, "MoreGameStartScene/susuan.png"},
    {CStartLayer::kBlocks, "MoreGameStartScene/Drag.png"},
    {CStartLayer::kStarLink, "MoreGameStartScene/shudu_LinePuzzle.png"},
    {CStartLayer::kHex, "MoreGameStartScene/shudu_HexPuzzle.png"},
    {CStartLayer::kPlusOne, "MoreGameStartScene/shudu_NumberJoy.png"},
};
// The first button's centre as a share of the design height, then the distance down to each next
// one.
constexpr float kSixFirstShare = 0.66f, kSixStep = 120.f;
// The Sudoku sizes alone.
constexpr MenuEntry kSudokuSizes[] = {
    {CStartLayer::kSudoku4, "StartScene/SiGong.png"},
    {CStartLayer::kSudoku6, "StartScene/LiuGong.png"},
    {CStartLayer::kSudoku9, "StartScene/JiuGong.png"},
};
constexpr float kPlainFirstShare = 0.58f, kPlainStep = 155.f;

// Opens a game's screen when the game is part of this build; before() runs first (its set-up).
void openGame(const char* name, float fadeSeconds, const std::function<void()>& before = {}) {
  // Comes before the set-up, so a game that cannot open leaves no changed mode or stored key
  // behind.
  if (!shell::hasSceneFactory(name)) {
    TLOGI(kTag, "\"%s\" is not part of this build; the button does nothing", name);
    return;
  }
  // The set-up has to be done before the factory runs, since a screen may read it while it is
  // built.
  if (before) before();
  stage::Scene* scene = shell::createRegisteredScene(name);
  // The menu stays on screen when the build fails, but the set-up is not undone.
  if (!scene) return;
  auto& director = stage::Director::instance();
  // A fade of 0 switches at once, without the transition.
  if (fadeSeconds > 0)
    director.replaceSceneWithFade(scene, fadeSeconds, kFadeColour);
  else
    director.replaceScene(scene);
}
}  // namespace

CStartLayer* CStartLayer::create() { return stage::makeAutoreleased<CStartLayer>(); }

bool CStartLayer::init() {
  if (!stage::Layer::init()) return false;
  // Pays nothing by itself: checkComment gets commentReward as its callback and the 360-second
  // minimum. It runs each time the menu is built.
  zorvane::common::checkComment(commentReward, kCommentMinSeconds);

  const stage::Size visible = stage::Director::instance().designSize();
  stage::Sprite* background = stage::Sprite::create("StartScene/Bg.png");
  background->setPosition(visible.width / 2, visible.height / 2);
  // The z values set the layering: background 0, title and tagline 1, buttons 2, then 9 for the
  // promotion button and 10 for the video button.
  addChild(background, 0);

  addTitle();
  addGameButtons();
  addServiceRow();
  // The callback is a free function, so a video's answer does not depend on this layer still being
  // there.
  ZorvaneAd::createVideoPalyBtn(this, "", stage::Vec2(kVideoX, kVideoY), kVideoZ, kVideoFlag, coinVideoCallback);
  return true;
}

void CStartLayer::addTitle() {
  const stage::Size visible = stage::Director::instance().designSize();
  stage::Label* title = stage::Label::create(platform::settings().windowTitle, kTitleSize);
  title->setName("MenuTitle");
  title->setAnchor(0.5f, 0.5f);
  title->setBold(true);
  title->setTextColor(kTitleColour);
  title->setOutline(stage::Color4B(255, 255, 255, 200), 3);
  title->setPosition(visible.width / 2, kTitleY);
  addChild(title, 1);

  const char* line = shell::textForVariant(shell::getLanguageVariant(), "每天动动脑，轻松一刻", "毎日の頭の体操",
                                           "A little puzzle every day");
  stage::Label* tagline = stage::Label::create(line, kTaglineSize);
  tagline->setName("MenuTagline");
  tagline->setAnchor(0.5f, 0.5f);
  tagline->setTextColor(kTaglineColour);
  // Hangs 78 below the title's centre, at 967, and follows when kTitleY changes.
  tagline->setPosition(visible.width / 2, kTitleY - 78);
  addChild(tagline, 1);
}

void CStartLayer::addGameButtons() {
  const stage::Size visible = stage::Director::instance().designSize();
  // Asked once and kept, so the table, the count and the spacing below all belong to the same
  // menu.
  const bool everyGame = PUB_ShowMoreHiddenGame();
  const MenuEntry* entries = everyGame ? kSixGames : kSudokuSizes;
  // Must equal the length of the chosen table; a larger count would read past its end.
  const int count = everyGame ? 6 : 3;
  const float first = visible.height * (everyGame ? kSixFirstShare : kPlainFirstShare);
  const float step = everyGame ? kSixStep : kPlainStep;
  for (int i = 0; i < count; ++i) {
    // With a design height of 1280 the six buttons run from 844.8 down to 244.8, and the three
    // sizes lie at 742.4, 587.4 and 432.4.
    const stage::Vec2 at(visible.width / 2, first - i * step);
    addChild(shell::makeMenuButton(entries[i].picture, entries[i].code, at, [this](int code) { HandleItem(code); }),
             kButtonZ);
  }
}

void CStartLayer::addServiceRow() {
  int slot = 0;
  // Each call uses up one slot, so a hidden button leaves no gap: without feedback, share takes
  // slot 0 and the promotion slot 1. The row makes at most three calls, and kServiceSlots needs an
  // entry for each.
  auto next = [&slot] { return stage::Vec2(kServiceSlots[slot++], kServiceRowY); };
  // Captures only the layer and can live on inside the buttons, whereas next refers to a local and
  // must not outlast this function.
  auto handle = [this](int code) { HandleOtherItem(code); };
  if (zorvane::common::isShowFeedback())
    addChild(shell::makeMenuButton("StartScene/Feedback.png", kFeedback, next(), handle), kButtonZ);
  if (zorvane::common::isShowShare())
    addChild(shell::makeMenuButton("StartScene/Share.png", kShare, next(), handle), kButtonZ);
  const stage::Vec2 promotion = next();
  // A registered maker stands in for the cross-promotion button (tests of the menu's layout).
  if (shell::hasNodeMaker(shell::makers::kPromotionButton))
    shell::callNodeMaker(shell::makers::kPromotionButton, this, promotion.x, promotion.y, kPromotionZ);
  else
    ns_common::ComShosAdsBtnCreate(this, promotion, kPromotionZ, ns_common::KvlCommonParamGet::getInstance()->moreAdsSwitch());
}

void CStartLayer::HandleItem(int code) {
  switch (code) {
    case kSudoku: {
      stage::Node* scene = this->scene();
      // The name check keeps a second press from stacking another chooser. The chooser goes on the
      // scene rather than on this layer, and nothing happens while the layer is in no scene.
      if (scene && !scene->childByName(shudu::g_pSelectItemLayer)) scene->addChild(shudu::CSelectItemLayer::create(), 2);
      break;
    }
    case kBlocks:
      openGame(shell::scenes::kBlocks, 0);
      break;
    case kArithmetic:
      // The play mode is set to 1 before the level screen is built.
      openGame(shell::scenes::kArithmetic, 1.0f, [] { shell::callHook(shell::hooks::kArithmeticPlayMode, 1); });
      break;
    case kSudoku4:
    case kSudoku6:
    case kSudoku9:
      // Turns the code into the board mode by subtraction, kSudoku4 giving 0 (4x4) and kSudoku9
      // giving 2 (9x9), so the three codes must stay consecutive and in this order.
      openGame(shell::scenes::kSudokuLevels, 1.5f,
               [code] { shell::callHook(shell::hooks::kSudokuSetMode, code - kSudoku4); });
      break;
    case kStarLink:
      openGame(shell::scenes::kStarLink, 0);
      break;
    case kHex:
      openGame(shell::scenes::kHex, 0, [] {
        // Both keys are stored and may hold values from an earlier visit; they are reset before
        // the hex screen is built.
        auto& kv = stage::KeyValueStore::instance();
        kv.setBool("pjlbx_has_popup_layer", false);
        kv.setBool("is_pjlbx_gameLayer", false);
      });
      break;
    case kPlusOne:
      openGame(shell::scenes::kPlusOne, 0);
      break;
    default:
      break;
  }
}

void CStartLayer::HandleOtherItem(int code) {
  switch (code) {
    case kFeedback:
      zorvane::common::showFeedback(0);
      break;
    case kShare:
      // A negative score picks the menu's share text, which has no score filled in.
      shareApp(-1);
      break;
    default:
      break;
  }
}
