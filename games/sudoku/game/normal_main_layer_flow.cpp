// The game layer over time: entering and leaving, the clock, the success sequence, restarts, the
// pause dialog's answer and the first-visit guide.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/file_rd.h"
#include "framework/guide_ui.h"
#include "framework/stat_counters.h"
#include "games/sudoku/board/board_geometry.h"
#include "games/sudoku/game/game_dialogs.h"
#include "games/sudoku/game/normal_main_layer.h"
#include "framework/rating/game_reputation_layer.h"
#include "games/sudoku/game/sudoku_animations.h"
#include "games/sudoku/rules/game_options.h"
#include "games/sudoku/rules/level_solved.h"
#include "games/sudoku/rules/play_times.h"
#include "games/sudoku/rules/sudoku_globals.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "games/sudoku/rules/user_default_cfg.h"
#include "platform/zorvane_ad.h"
#include "stage/scene.h"
#include "util/log.h"

namespace shudu {

namespace {
constexpr const char* kTag = "SudokuGame";
constexpr float kBlindDelay = 0.6f;    // after the cells' animation starts
constexpr float kSuccessDelay = 1.3f;  // after the cells' animation starts, the dialog
constexpr int kOverAnimationZ = 99;
constexpr int kBlindAnimationZ = 100;
constexpr int kGuideZ = 9999;
constexpr float kAnimationCellSize = 171;

// Returned by reference so that callers assign the slot itself. It holds the layer that entered
// last, or null.
CNormalMainLayer*& RunningSlot() {
  static CNormalMainLayer* running = nullptr;
  return running;
}

std::vector<std::string> GuidePictures(int mode) {
  switch (mode) {
    case kMode4: return {"Guide4/1.jpg", "Guide/2.jpg", "Guide/3.jpg"};
    case kMode6: return {"Guide6/1.jpg", "Guide/2.jpg", "Guide/3.jpg"};
    case kMode9: return {"Guide9/1.jpg", "Guide/2.jpg", "Guide/3.jpg"};
    default: return {};  // the X and P boards have no guide
  }
}
}  // namespace

CNormalMainLayer::~CNormalMainLayer() {
  // Compared first, because by now another layer may have entered and taken the slot. Without the
  // reset Running() would hand out a dangling pointer.
  if (RunningSlot() == this) RunningSlot() = nullptr;
}

CNormalMainLayer* CNormalMainLayer::Running() { return RunningSlot(); }

void CNormalMainLayer::onEnter() {
  Layer::onEnter();
  RunningSlot() = this;
  // The banner waits while a guide is up, and EndGuide shows it then. A mode without guide
  // pictures gets false from ShowGuide and so shows the banner at once.
  if (GuideSeen(*Services().keyValues, mode_) || !ShowGuide()) ZorvaneAd::showBanner(1);
  Stat_GameStartTime();
}

void CNormalMainLayer::onExit() {
  ZorvaneAd::hideBanner();
  char label[32];
  // The mode number ends the label, so mode 2 is counted under "Shudo_2".
  std::snprintf(label, sizeof label, "%s_%d", "Shudo", mode_);
  Stat_GameStopTime(label);
  if (RunningSlot() == this) RunningSlot() = nullptr;
  FlushSave();
  Layer::onExit();
}

void CNormalMainLayer::update(float dt) {
  if (!board_ || stopped_ || succeeded_ || solvedView_) return;
  // A tool's explanation stands in front of the board: the player is reading, not playing.
  if (scene() && IsShown(scene(), kTipDialogName)) return;
  Tick(dt);
}

void CNormalMainLayer::Tick(float dt) {
  usedTime_ += dt;
  g_fUsedTm += dt;
  const int seconds = int(usedTime_);
  // The label and the stored time change once per whole second, not per frame: going from 12.4 to
  // 12.9 does nothing here, reaching 13.0 writes 13. The start value -1 makes second 0 count as a
  // change too.
  if (seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    if (clock_) clock_->SetUseTm(seconds);
    WriteRunningTime(ProcessTimeStores(), mode_, difficulty_, level_, seconds);
  }
  // The press handlers don't test for a finished board. It is found here, on the first tick after
  // the last digit, so nothing is detected while update() returns early.
  if (IsSuccess()) OnSolved();
}

bool CNormalMainLayer::IsSuccess() const { return board_ && board_->IsSuccess(); }

void CNormalMainLayer::OnSolved() {
  // Set before anything else so that update() stops ticking and a solved board is recorded once.
  // PressKey is shut off by the two flags below.
  succeeded_ = true;
  stopped_ = true;
  touchable_ = false;
  g_fUsedTm = 0;
  TLOGI(kTag, "success");
  // Progress is kept at once, so it survives an app that is stopped during the animation.
  const SolvedOutcome outcome =
      RecordSolvedLevel(*CUserDefaultCfg::GetInstance(), ProcessTimeStores(), *Services().config,
                        mode_, difficulty_, level_, hurdleType_, int(usedTime_));
  // Kept in members because GameSuccess reads them only when its timer fires, 1.3 seconds later.
  usedSeconds_ = outcome.usedSeconds;
  bestSeconds_ = outcome.bestSeconds;
  allLevelsDone_ = outcome.allLevelsDone;
  ShowBars(false);
  PlayAniOver();
  scheduleOnce([this](float) { GameSuccess(); }, kSuccessDelay, "game_success");
}

void CNormalMainLayer::PlayAniOver() {
  const stage::Size cell = CellSizeOf(n_);
  for (int x = 0; x < n_; ++x) {
    for (int y = 0; y < n_; ++y) {
      const stage::Vec2 o = CalcDigitPosBy(x, y);
      // Placed at the cell's centre and scaled from the frame width of 171, so a cell 57 wide
      // would play at one third of the size.
      PlayAnimationOnce(grid_, kAniOver, o.x + cell.width / 2, o.y + cell.height / 2,
                        cell.width / kAnimationCellSize, kOverAnimationZ);
    }
  }
  // Both this timer and "game_success" count from the same moment: the blind starts at 0.6 s and
  // the dialog follows at 1.3 s. The key lets ResetBoardState cancel it.
  scheduleOnce(
      [this](float) {
        const stage::Size g = grid_->size();
        PlayAnimationOnce(grid_, kAniBlind, g.width / 2, g.height / 2, 1, kBlindAnimationZ);
      },
      kBlindDelay, "play_blind");
}

void CNormalMainLayer::GameSuccess() {
  Stat_GameOverTimes(saveName_.c_str());
  if (!ns_common::GameReputationLayer::showReputationDialog(this, 3, 3)) ZorvaneAd::showInterstitial(1);
  // May be null. A random puzzle's save is still emptied then, and just the dialog is left out.
  stage::Node* owner = scene();
  if (hurdleType_ == kRandomPuzzle) {
    // An emptied save makes the level list offer a new puzzle.
    saveFile_.reset();
    if (!CFileRD::Remove(saveName_)) TLOGW(kTag, "############");
    saveFile_ = std::make_unique<CFileRD>(saveName_);
    if (owner) AddSuccessDialog(owner, usedSeconds_, bestSeconds_);
    return;
  }
  if (!owner) return;
  if (allLevelsDone_)
    AddCleanDialog(owner);
  else
    AddSuccessDialog(owner, usedSeconds_, bestSeconds_);
}

// Shared by Replay and Replay2, which have already checked that board_ is set. The timers are
// cancelled by the keys they were scheduled under, otherwise the success dialog could open over
// the restarted board.
void CNormalMainLayer::ResetBoardState() {
  unschedule("game_success");
  unschedule("play_blind");
  stopped_ = false;
  succeeded_ = false;
  // A restarted board is a new game: its clock starts again.
  usedTime_ = 0;
  // Forces the next tick to write the time, even though the new second is 0.
  shownSeconds_ = -1;
  board_->Replay();
  ShowBars(false);
  RedrawCells();
}

void CNormalMainLayer::Replay() {
  if (!board_) return;
  // The solved view needs its hint button and clock built again, which the path below does not do.
  if (solvedView_) {
    Replay2();
    return;
  }
  ResetBoardState();
  ClearPanel();
  CreateNumberBtn();
  CreateItemBtn();
  AssociateBtn();
  if (clock_) clock_->SetUseTm(0);
  touchable_ = true;
  Save();
}

void CNormalMainLayer::Replay2() {
  if (!board_) return;
  // Cleared because update() does not run the clock while it is set.
  solvedView_ = false;
  ClearPanel();
  CreateNumberBtn();
  CreateItemBtn();
  BuildHintButton();
  ResetBoardState();
  BuildClock(0);
  AssociateBtn();
  touchable_ = true;
  Save();
}

// Every code other than help resumes the game. After help the clock stays stopped until EndGuide,
// provided a guide is showing.
void CNormalMainLayer::PauseCb(int code) {
  if (code == kPauseHelp) {
    // A mode without guide pictures resumes as "continue" does.
    if (!ShowGuide()) stopped_ = false;
    return;
  }
  stopped_ = false;
}

bool CNormalMainLayer::ShowGuide() {
  const std::vector<std::string> pictures = GuidePictures(mode_);
  stage::Node* owner = scene();
  if (pictures.empty() || !owner) return false;
  // A guide already on screen counts as shown, so a second request does not stack another one.
  if (IsShown(owner, kGuideLayerName)) return true;
  stopped_ = true;
  ZorvaneAd::hideBanner();
  CGuideUI* guide = CGuideUI::create(pictures, [this] { EndGuide(); }, "");
  // Without a guide there would be no EndGuide call to lift the stop, so it is lifted here.
  if (!guide) {
    stopped_ = false;
    return false;
  }
  guide->setName(g_pGuideName);
  owner->addChild(guide, kGuideZ);
  return true;
}

void CNormalMainLayer::EndGuide() {
  ZorvaneAd::showBanner(1);
  if (stage::Node* owner = scene()) owner->removeChildByName(g_pGuideName);
  // Recorded at the end of the guide and not when it opens, so onEnter offers it again if the
  // player left before this ran.
  SetGuideSeen(*Services().keyValues, mode_);
  stopped_ = false;
}

}  // namespace shudu
