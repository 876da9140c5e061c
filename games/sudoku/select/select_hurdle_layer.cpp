/*
 * Runs the level list: init reads the stored mode and difficulty, builds the bars and buttons,
 * then shows either the level pages or the random puzzle area. Choosing a difficulty or kind
 * changes difficulty_, stores it, reads the progress again and rebuilds the pages. That order
 * matters, because ReadProgress looks up by mode_ and difficulty_, and ResetPageView takes its
 * page count from total_. Opening a level records it as current before fading to its board.
 */
#include "games/sudoku/select/select_hurdle_layer.h"

#include <algorithm>
#include <cstdio>

#include "games/sudoku/dialogs/dialog_routes.h"
#include "games/sudoku/game/mode_scenes.h"
#include "games/sudoku/game/normal_main_scene.h"
#include "framework/rating/game_reputation_layer.h"
#include "games/sudoku/rules/level_list.h"
#include "games/sudoku/rules/progress.h"
#include "games/sudoku/rules/sudoku_globals.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "games/sudoku/rules/user_default_cfg.h"
#include "framework/updates/announcement.h"
#include "framework/updates/check_update_levels.h"
#include "games/sudoku/select/select_hurdle_scene.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/rewards.h"
#include "stage/director.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "util/log.h"

namespace shudu {

namespace {
constexpr const char* kTag = "sudoku-list";
// The version of the levels the app ships with; an installed pack's announcement says its own.
constexpr const char* kBuiltInLevelVersion = "1.0";
constexpr int kCommentRewardSeconds = 360;
constexpr float kRatingAfterSeconds = 300.f;
constexpr float kTopBarHeight = 103.f;
constexpr float kChoiceRowY = 1125.f;
// Difficulty buttons from x 210, 25 apart; kind buttons from x 250, 40 apart.
constexpr float kDifficultyFirstX = 210.f;
constexpr float kDifficultyGap = 25.f;
constexpr float kKindFirstX = 250.f;
constexpr float kKindGap = 40.f;
constexpr float kBackScale = 0.72f;

constexpr const char* kDifficultyDark[3] = {"SelectHurdleScene/Rumen_Dark.png",
                                            "SelectHurdleScene/Zhong_Dark.png",
                                            "SelectHurdleScene/Dashi_Dark.png"};
constexpr const char* kDifficultyLight[3] = {"SelectHurdleScene/Rumen_Light.png",
                                             "SelectHurdleScene/Zhong_Light.png",
                                             "SelectHurdleScene/Dashi_Light.png"};
constexpr const char* kKindDark[2] = {"SelectHurdleScene/Biaozhun_Dark.png",
                                      "SelectHurdleScene/Random_Dark.png"};
constexpr const char* kKindLight[2] = {"SelectHurdleScene/Biaozhun_Light.png",
                                       "SelectHurdleScene/Random_Light.png"};

// Titles of the top bar: the board for 4x4 and 6x6, the board's difficulty for the others.
std::string TitlePicture(int mode, int difficulty) {
  static const char* const k9[3] = {"Main/TitleRumen.png", "Main/TitleZhong.png", "Main/TitleDashi.png"};
  static const char* const kX[3] = {"Main/XRumen.png", "Main/XZhong.png", "Main/XDaShi.png"};
  static const char* const kP[3] = {"Main/PRumen.png", "Main/PZhong.png", "Main/PDaShi.png"};
  // Keeps the index inside the three-entry tables whatever difficulty is passed.
  const int d = std::clamp(difficulty, 0, 2);
  switch (mode) {
    case kMode4: return "Main/SiGong.png";
    case kMode6: return "Main/LiuGong.png";
    case kMode9: return k9[d];
    case kModeX: return kX[d];
    case kModeP: return kP[d];
    default: return "";
  }
}

// Indexed by mode and difficulty. It outlives the layer, so a list built again in the same process
// opens on the page last shown.
int RememberedPages[kModeCount][3] = {};
}  // namespace

std::string CSelectHurdleLayer::LevelButtonName(int level) { return "Level_" + std::to_string(level); }

int CSelectHurdleLayer::RememberedPage(int mode, int difficulty) {
  if (mode < 0 || mode >= kModeCount || difficulty < 0 || difficulty >= 3) return 0;
  return RememberedPages[mode][difficulty];
}

// Only the lower bound is kept here; ResetPageView clamps a page that is too high once it knows
// the page count.
void CSelectHurdleLayer::RememberPage(int mode, int difficulty, int page) {
  if (mode < 0 || mode >= kModeCount || difficulty < 0 || difficulty >= 3) return;
  RememberedPages[mode][difficulty] = std::max(page, 0);
}

void CSelectHurdleLayer::ForgetPages() {
  for (auto& row : RememberedPages) std::fill(std::begin(row), std::end(row), 0);
}

CSelectHurdleLayer* CSelectHurdleLayer::create() { return stage::makeAutoreleased<CSelectHurdleLayer>(); }

CSelectHurdleLayer::~CSelectHurdleLayer() { FreeRandomCells(); }

bool CSelectHurdleLayer::init() {
  if (!stage::Layer::init()) return false;
  setName(g_pSelectHurdleLayer);
  setSize(stage::Director::instance().designSize());
  zorvane::common::checkComment(commentReward, kCommentRewardSeconds);

  CUserDefaultCfg* cfg = CUserDefaultCfg::GetInstance();
  mode_ = cfg->GetMode();
  // The store may return any number, so an unknown mode falls back to the 9x9 board and, below, an
  // unknown difficulty to 0. Later code uses both to choose pictures and levels.
  if (!IsValidMode(mode_)) mode_ = kMode9;
  difficulty_ = cfg->GetLevelByMode(mode_);
  if (difficulty_ < 0 || difficulty_ >= DifficultyCountOf(mode_)) difficulty_ = 0;

  BuildBackground();
  BuildTopBar();
  BuildChoiceButtons();
  // Boards with a random puzzle have no difficulties; difficulty_ then holds the kind, 0 for the
  // standard levels or kRandomDifficulty.
  if (HasRandomPuzzle(mode_) && difficulty_ == kRandomDifficulty) {
    CreateRandomGrid();
  } else {
    // Has to run before ResetPageView, which needs total_ for the number of pages and curLevel_
    // for the button pictures.
    ReadProgress();
    ResetPageView(RememberedPage(mode_, difficulty_), openCount_);
  }
  RunOpeningPrompts();
  // The answer is only logged; the list is already built and does not wait for a new pack.
  if (ns_common::CCheckUpdateLevels::Instance()->CheckHasNewLevels(g_ShuduUpdateDir, ns_common::InstalledLevelVersion(g_ShuduUpdateDir, kBuiltInLevelVersion)) == 0) TLOGI(kTag, "no update");
  if (mode_ == kMode9) BuildTasks();
  return true;
}

// Nothing is shown until g_fUsedTm reaches 300. Then the rating dialog goes first, and the
// interstitial is shown only if the dialog reports that it did not appear. The counter restarts at
// 0 in both cases, so the next prompt needs the full time again.
void CSelectHurdleLayer::RunOpeningPrompts() {
  if (g_fUsedTm < kRatingAfterSeconds) return;
  if (!ns_common::GameReputationLayer::showReputationDialog(this, 3, 3)) ZorvaneAd::showInterstitial(1);
  g_fUsedTm = 0;
}

void CSelectHurdleLayer::BuildBackground() {
  const stage::Size visible = size();
  auto* bg = stage::Sprite::create("Main/Bg.png");
  bg->setAnchor(0.5f, 0.5f);
  bg->setPosition(visible.width / 2, visible.height / 2);
  addChild(bg, -10);
}

void CSelectHurdleLayer::BuildTopBar() {
  const stage::Size visible = size();
  auto* bar = stage::Sprite::create("Main/TopBar.png");
  bar->setAnchor(0.5f, 1);
  bar->setPosition(visible.width / 2, visible.height);
  bar->setName("topbar");
  addChild(bar, 5);
  auto* back = stage::Button::create("Pause/Home.png");
  back->setAnchor(0.5f, 0.5f);
  back->setScale(kBackScale);
  // The anchor is the centre, so half the scaled width is added to keep the left edge at 22: a
  // picture 100 wide is centred at 22 + 36 = 58.
  back->setPosition(22 + back->size().width * kBackScale / 2, kTopBarHeight / 2);
  back->setName("Back");
  back->setOnClick([this](stage::Widget*) { GoBack(); });
  bar->addChild(back, 1);
  title_ = stage::Sprite::create(TitlePicture(mode_, difficulty_));
  title_->setAnchor(0.5f, 0.5f);
  title_->setPosition(visible.width / 2, kTopBarHeight / 2);
  title_->setName("Title");
  bar->addChild(title_, 1);
}

void CSelectHurdleLayer::UpdateTitle() {
  if (title_) title_->setPicture(TitlePicture(mode_, difficulty_));
}

// The same row serves both sorts of board: two kind buttons or three difficulty buttons. Each
// button carries its index as its tag, which the click handler passes on, and as part of its name,
// which LightChoice looks up.
void CSelectHurdleLayer::BuildChoiceButtons() {
  const bool kinds = HasRandomPuzzle(mode_);
  const int count = kinds ? 2 : 3;
  float x = kinds ? kKindFirstX : kDifficultyFirstX;
  for (int i = 0; i < count; ++i) {
    auto* button = stage::Button::create(kinds ? kKindDark[i] : kDifficultyDark[i]);
    button->setAnchor(0.5f, 0.5f);
    button->setPosition(x, kChoiceRowY);
    button->setTag(i);
    button->setName((kinds ? "Kind_" : "Difficulty_") + std::to_string(i));
    button->setOnClick([this, kinds](stage::Widget* w) {
      if (kinds) HandleKind(w->tag());
      else HandleDifficulty(w->tag());
    });
    addChild(button, 2);
    // Positions are centres, so with buttons of equal width the space between them is exactly the
    // gap: kind buttons 150 wide stand at x 250 and 440.
    x += button->size().width + (kinds ? kKindGap : kDifficultyGap);
  }
  LightChoice(difficulty_);
}

void CSelectHurdleLayer::LightChoice(int chosen) {
  const bool kinds = HasRandomPuzzle(mode_);
  const int count = kinds ? 2 : 3;
  for (int i = 0; i < count; ++i) {
    auto* button = dynamic_cast<stage::Button*>(childByName((kinds ? "Kind_" : "Difficulty_") + std::to_string(i)));
    if (!button) continue;
    // Every button gets a picture, not just the chosen one, so the button lit before goes dark
    // without being remembered.
    const char* picture = i == chosen ? (kinds ? kKindLight[i] : kDifficultyLight[i])
                                      : (kinds ? kKindDark[i] : kDifficultyDark[i]);
    button->setNormalPicture(picture);
  }
}

// Here total_ may be 0, unlike the total CUserDefaultCfg clamps with, which is at least 1.
// ResetPageView then shows no pages and HandleLevel refuses every level.
void CSelectHurdleLayer::ReadProgress() {
  CUserDefaultCfg* cfg = CUserDefaultCfg::GetInstance();
  curLevel_ = cfg->GetCurHurdle(mode_, difficulty_);
  openCount_ = cfg->GetFinish(mode_, difficulty_);
  total_ = TotalLevelCount(mode_, difficulty_, g_vctUpdateCount);
}

void CSelectHurdleLayer::GoBack() { FadeToStartMenu(); }

void CSelectHurdleLayer::HandleDifficulty(int difficulty) {
  if (HasRandomPuzzle(mode_) || difficulty < 0 || difficulty >= DifficultyCountOf(mode_)) return;
  // Pressing the lit button again changes nothing; otherwise the pages would be rebuilt and fade
  // for no reason.
  if (difficulty == difficulty_) return;
  difficulty_ = difficulty;
  LightChoice(difficulty);
  UpdateTitle();
  CUserDefaultCfg::GetInstance()->SetLevelByMode(mode_, difficulty);
  ReadProgress();
  ResetPageView(RememberedPage(mode_, difficulty_), openCount_);
}

// The title is left alone: on 4x4 and 6x6 boards TitlePicture depends on the mode only.
void CSelectHurdleLayer::HandleKind(int kind) {
  if (!HasRandomPuzzle(mode_) || (kind != 0 && kind != kRandomDifficulty) || kind == difficulty_) return;
  difficulty_ = kind;
  LightChoice(kind);
  CUserDefaultCfg::GetInstance()->SetLevelByMode(mode_, kind);
  if (kind == 0) {
    RemoveRandomArea();
    ReadProgress();
    ResetPageView(RememberedPage(mode_, 0), openCount_);
  } else {
    // No fade here, since the old page would linger over the random puzzle area.
    RemovePages(false);
    CreateRandomGrid();
  }
}

// The checks run in order: a level outside 1..total_ is ignored, a locked one may bring up the
// rating dialog but does not open, and a playable one is stored as current and opened.
void CSelectHurdleLayer::HandleLevel(int level) {
  if (level < 1 || level > total_) return;
  if (level > ShownOpenCount(openCount_)) {
    if (ns_common::GameReputationLayer::needReputation()) ns_common::GameReputationLayer::showReputationDialog(this, 3, 3);
    return;
  }
  // A second tap during the fade would otherwise create another board scene and could change the
  // current level under the first.
  if (stage::Director::instance().inTransition()) return;
  // Set before CreateLevelScene, so the chosen level is already in place while the scene is being
  // built.
  g_iHurdleId = level;
  CUserDefaultCfg::GetInstance()->SetCurHurdle(mode_, difficulty_, level);
  FadeToScene(CreateLevelScene(mode_));
}

// Unlike HandleDifficulty, this goes on when the difficulty is already selected, because the level
// and page may still change.
void CSelectHurdleLayer::JumpToPage(int level, int difficulty) {
  if (HasRandomPuzzle(mode_) || difficulty < 0 || difficulty >= DifficultyCountOf(mode_)) return;
  if (difficulty != difficulty_) {
    difficulty_ = difficulty;
    LightChoice(difficulty);
    UpdateTitle();
    CUserDefaultCfg::GetInstance()->SetLevelByMode(mode_, difficulty);
  }
  // Needed before the range check, as total_ may still belong to the previous difficulty.
  ReadProgress();
  // A task level read back from a damaged file may lie outside the levels: the remembered page.
  const bool known = level >= 1 && level <= total_;
  if (known) {
    // Set after ReadProgress, which would overwrite it with the stored level, and before
    // ResetPageView, which draws the current level's button from it.
    curLevel_ = level;
    CUserDefaultCfg::GetInstance()->SetCurHurdle(mode_, difficulty_, level);
  }
  ResetPageView(known ? PageOfLevel(level) : RememberedPage(mode_, difficulty_), openCount_);
}

}  // namespace shudu
