// The buttons, the dialogs and what their answers do: props, revives, pause, game over, and the
// back key and background.
#include <cstdio>
#include <string>

#include "framework/my_user_helper.h"
#include "framework/ranking/game_base_info.h"
#include "framework/rating/game_reputation_layer.h"
#include "framework/stat_counters.h"
#include "games/blocks/adapters/save_file.h"
#include "games/blocks/adapters/settings_files.h"
#include "games/blocks/dialogs/free_alive.h"
#include "games/blocks/dialogs/free_over.h"
#include "games/blocks/dialogs/free_pause.h"
#include "games/blocks/dialogs/free_prop_offer.h"
#include "games/blocks/rules/mode_record.h"
#include "games/blocks/scene/board_effects.h"
#include "games/blocks/scene/free_scene.h"
#include "games/blocks/scene/shapes.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/audio_helpers.h"
#include "shell/dialog_frame.h"
#include "shell/rewards.h"
#include "shell/tetris_free_dict.h"
#include "stage/clipping_node.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace freeblock {

namespace {
// The refresh count is kept in the key-value store under this key, while the add and delete counts
// go through N2048_PropConfig; gameover sets all three back to 0.
constexpr const char* kRefreshUsesKey = "drag_refresh_cell";
constexpr int kPropMaskZ = 500;
// Counted in calls of update, not seconds. Add shows pictures 1 to 4 at frames 0, 4, 8 and 12 and
// finishes at 16; delete shows them at 0, 5, 10 and 15, holds the last one through 20 and finishes
// at 25.
constexpr int kAddFrames = 16, kAddStep = 4;
constexpr int kDelFrames = 25, kDelStep = 5;

const GameSetMode& Mode() { return N2048_GAME_SET_MODE_FREE; }

// The gold offer: a reward video for coins, where the host has one.
void OpenGoldOffer() {
  if (ZorvaneAd::isShowVideo()) ZorvaneAd::playVideo(0, coinVideoCallback);
}
}  // namespace

// ---- buttons and dialogs ----------------------------------------------------------------------

bool FreeScene::buttonsRefused() const { return propMode_ != 0 || guideOn_ || gameOverPending_ || busy_ || gameOver_; }

void FreeScene::openDialog(stage::Node* dialog) {
  if (!dialog) return;
  if (auto* d = dynamic_cast<CFreeDialog*>(dialog)) {
    d->setCallbackFunc([this](stage::Node* from, int code) { playGameCallBack(from, code); });
    d->setGold(gold_);
  }
  // The dialog goes on the scene, not on this layer, because that is where dialogOpen and
  // onBackKey look for the front one.
  if (stage::Node* scene = this->scene()) scene->addChild(dialog, CFreeDialog::kSceneZ);
}

void FreeScene::onButton(int tag) {
  if (tag == kSoundTag) {
    if (!busy_ && propMode_ == 0 && !guideOn_ && !gameOverPending_) toggleSound();
    return;
  }
  if (buttonsRefused()) return;
  switch (tag) {
    case kPauseTag:
      openPause();
      break;
    case kRefreshTag:
      openDialog(CFreePropRefresh::create(z() + 1));
      break;
    case kAddCellTag:
      openDialog(CFreeAddCell::create(z() + 1, 0));
      break;
    case kDelCellTag:
      openDialog(CFreeDelCell::create(z() + 1, 0));
      break;
    case kGoldTag:
      OpenGoldOffer();
      break;
    default:
      break;
  }
}

void FreeScene::openPause() {
  // The lookup by name keeps a second pause menu from being stacked on one already in the scene.
  if (stage::Node* scene = this->scene(); scene && !scene->childByName(CFreePause::kName))
    openDialog(CFreePause::create(z() + 1));
}

// Use limits and prices for codes 3, 4 and 5 are checked here, since enterPropMode and AliveAgain
// check nothing themselves; refreshTray does its own checks.
void FreeScene::playGameCallBack(stage::Node*, int code) {
  switch (code) {
    case 1:
      resetGame();
      break;
    case 2:
      refreshTray();
      break;
    case 3:
      if (addUses_ >= kMaxPropUses) break;
      if (CanAfford(gold_, kPropPrice))
        enterPropMode(1, addButton_);
      else
        notEnoughGold();
      break;
    case 4:
      if (delUses_ >= kMaxPropUses) break;
      // On an empty board delete mode is not entered: propTouch accepts filled cells only, so no
      // touch could end the mode, and buttonsRefused would hold the buttons back as long as it
      // lasted.
      if (!CanAfford(gold_, kPropPrice))
        notEnoughGold();
      else if (!board_.empty())
        enterPropMode(2, delButton_);
      break;
    case 5:
      if (CanAfford(gold_, kRevivePrice)) {
        AliveAgain();
      } else {
        zorvane::common::showToast(N2048_Ln_TetrisNoGold);
        gameover();
      }
      break;
    case 6:
      gameover();
      break;
    case 7:
      AliveFree();
      break;
    default:
      break;
  }
}

void FreeScene::notEnoughGold() {
  zorvane::common::showToast(N2048_Ln_TetrisNoGold);
  OpenGoldOffer();
}

void FreeScene::refreshTray() {
  if (!CanAfford(gold_, kPropPrice)) {
    notEnoughGold();
    return;
  }
  if (refreshUses_ >= kMaxPropUses) return;
  updataGlod(-kPropPrice);
  // The tray must be emptied first, since resetControlShape deals nothing while a single piece is
  // left in it.
  emptyTray();
  resetControlShape();
  saveLocalData();
  Stat_GameItemUseTimes("GridReset");
  stage::KeyValueStore::instance().setInt(kRefreshUsesKey, ++refreshUses_);
  dimPropButtons();
  // New pieces may fit nowhere either.
  if (cheackGameover()) onLossDetected();
}

// ---- add-cell and delete-cell ------------------------------------------------------------------

void FreeScene::enterPropMode(int mode, stage::Button* button) {
  // A non-zero mode sends touches from touchBegan to propTouch and makes buttonsRefused true. No
  // gold or use is taken yet; finishProp does that once a cell has been changed.
  propMode_ = mode;
  const Point b{boardNode_->x(), boardNode_->y()};
  const stage::Rect r = button->worldBoundingBox();
  propMask_ = makeMask({{{b.x, b.y}, {b.x + kBoardSide, b.y + kBoardSide}},
                        {{r.origin.x, r.origin.y}, {r.origin.x + r.size.width, r.origin.y + r.size.height}}},
                       kPropMaskZ, "PropMask");
}

void FreeScene::propTouch(const stage::Touch& t) {
  // Once a cell is chosen, further touches are ignored, so propTarget_ stays put until finishProp
  // has used it.
  if (propAnimating_) return;
  const auto cell = PropCellAt({t.location.x, t.location.y}, {boardNode_->x(), boardNode_->y()});
  if (!cell) return;
  const bool filled = board_.colour(cell->row, cell->column) != 0;
  // Add needs an empty cell and delete a filled one; a touch on the wrong kind leaves the mode
  // waiting for another.
  if ((propMode_ == 1 && filled) || (propMode_ == 2 && !filled)) return;
  propTarget_ = *cell;
  propAnimating_ = true;
  propFrame_ = 0;
  playEffect("sound/s_move.wav");
  scheduleUpdate();
}

void FreeScene::update(float) {
  if (!propAnimating_) return;
  const int n = propFrame_++;
  const bool add = propMode_ == 1;
  const int step = add ? kAddStep : kDelStep, last = add ? kAddFrames : kDelFrames;
  if (n % step != 0) return;
  stage::Sprite* cell = cells_.at(propTarget_.row * kColumns + propTarget_.column);
  if (n >= last) {
    finishProp();
    return;
  }
  const int k = n / step + 1;  // 1..4, and 5 (nothing new) for the last pause of delete
  if (k > 4) return;
  if (propEffect_) propEffect_->removeFromParent();
  propEffect_ = stage::Sprite::create(PropFramePicture(add, k));
  propEffect_->setAnchor(0.5f, 0.5f);
  const float shift = (!add && k < 4) ? 25.f : 0.f;
  propEffect_->setPosition(cell->x() + shift, cell->y() + shift);
  boardNode_->addChild(propEffect_, 50);
}

void FreeScene::finishProp() {
  // Read before propMode_ is cleared below, because the choice of use counter and statistic still
  // depends on it.
  const bool add = propMode_ == 1;
  if (propEffect_) propEffect_->removeFromParent();
  propEffect_ = nullptr;
  const int index = propTarget_.row * kColumns + propTarget_.column;
  board_.setAt(index, add ? 1 : 0);
  cells_.show(index);
  if (propMask_) propMask_->removeFromParent();
  propMask_ = nullptr;
  propMode_ = 0;
  propAnimating_ = false;
  unscheduleUpdate();
  // An added cell can complete a line; a deleted one cannot, and addPropScore ignores a count of
  // 0.
  addPropScore(cleanRanks().count());
  if (add) {
    N2048_PropConfig::instance()->setAddCell(++addUses_);
    Stat_GameItemUseTimes("GridAdd");
  } else {
    N2048_PropConfig::instance()->setDelCell(++delUses_);
    Stat_GameItemUseTimes("GridDelete");
  }
  dimPropButtons();
  updataGlod(-kPropPrice);
  saveLocalData();
  // A cell added where the last piece would have gone can end the game.
  if (cheackGameover()) onLossDetected();
}

// ---- revives and game over ---------------------------------------------------------------------

void FreeScene::aliveLayer() {
  gameOverPending_ = false;
  CFreeAlive* offer = CFreeAlive::create(z() + 1, reviveCounter_);
  // With no offer to show, the game goes straight to its end rather than wait for an answer that
  // would not come.
  if (!offer) {
    gameover();
    return;
  }
  openDialog(offer);
}

void FreeScene::reviveWith(int step, const char* stat) {
  // The step depends on the kind of revive. The next loss passes the sum to ReviveSkipped, which
  // decides whether another offer is made.
  reviveCounter_ += step;
  // dealPiece overwrites a slot's pointer without removing the old piece, so the tray must be
  // emptied first or those pieces would stay in the layer.
  emptyTray();
  for (int s = 1; s <= 3; ++s) dealPiece(s, kReviveShapeId);
  gameOverPending_ = false;
  saveLocalData();
  Stat_GameItemUseTimes(stat);
}

void FreeScene::AliveAgain() {
  updataGlod(-kRevivePrice);
  reviveWith(kGoldReviveStep, "LiveAgain");
}

void FreeScene::AliveFree() { reviveWith(kFreeReviveStep, "ShareLiveAgain"); }

void FreeScene::gameover() {
  // Repeated calls stop here, so the gold is paid and the score sent once per game.
  if (gameOver_) return;
  // The board is tested again; if a piece does fit, play goes on with the locks released and
  // nothing is paid.
  if (!cheackGameover()) {
    busy_ = false;
    gameOverPending_ = false;
    return;
  }
  // Set after cheackGameover, which clears busy_ on its way.
  busy_ = true;
  Stat_GameOverTimes(Mode().title);
  const int earned = GoldForScore(scores_.score);
  updataGlod(earned);
  ns_common::_best_value best;
  best.mode = Mode().rankingMode;
  best.value = scores_.best;
  std::snprintf(best.name, sizeof(best.name), "%s", "rank");
  ns_common::CGameBaseInfo::SendCmdForSetBestValue(&best, 1);
  int request = -1;
  // A non-zero result counts as a failed request, and the panel then gets -1 whatever was written
  // to request.
  if (ns_common::CGameBaseInfo::SendCmdForGetScoreRank(Mode().rankingMode, 0, scores_.score, '1', "rank", &request) != 0)
    request = -1;
  gameOver_ = true;
  // The finished game's save is overwritten with a cleared one built from the best score.
  // EnterBackGround does not save once gameOver_ is set, so the finished board is not written back
  // over it.
  WriteSaveFile(ClearedSnapshot(scores_.best));
  AudioStopBgMusic();
  playEffect("sound/s_gameover.wav");
  addUses_ = delUses_ = 0;
  N2048_PropConfig::instance()->setAddCell(0);
  N2048_PropConfig::instance()->setDelCell(0);
  // The refresh uses belong to this game too; a next game started by leaving and coming back
  // must not inherit them.
  refreshUses_ = 0;
  stage::KeyValueStore::instance().setInt(kRefreshUsesKey, 0);
  dimPropButtons();
  // Even with zero delay the panel is left to the scheduler: gameover may be running inside
  // another dialog's answer, and the panel opens after that call has returned.
  scheduleOnce([this, earned, request](float) { openOverPanel(earned, request); }, 0.f, "overPanel");
}

void FreeScene::openOverPanel(int goldEarned, int rankRequest) {
  // A finished game is a moment for the rating prompt; when none is due, an interstitial.
  if (!ns_common::GameReputationLayer::showReputationDialog(scene(), 3, 3)) ZorvaneAd::showInterstitial(1);
  CFreeOver* over = CFreeOver::create(z() + 1);
  if (over) {
    // openDialog gives the dialog the balance through setGold, so the gold earned has to be set
    // afterwards.
    openDialog(over);
    over->setScore(scores_.score);
    over->setGold(goldEarned);
    over->setNewRecord(scores_.newRecord);
    over->setRankRequest(rankRequest);
  }
  gameOverPending_ = false;
}

// ---- sound, back key, background ---------------------------------------------------------------

void FreeScene::playEffect(const char* file) const {
  // The game's own switch, and the profile's switch for every game.
  if (soundOn_ && ns_common::MyUserHelper::getInstance()->GetSoundSwitch()) AudioPlaySound(file);
}

void FreeScene::toggleSound() {
  soundOn_ = !soundOn_;
  if (soundOn_) {
    soundButton_->setNormalPicture("common/ico_audio_on.png");
  } else {
    soundButton_->setNormalPicture("common/ico_audio_off.png");
    AudioStopBgMusic();
  }
  N2048_TetrisConfig::instance()->setSoundState(soundOn_ ? 1 : 0);
}

bool FreeScene::dialogOpen() const { return shell::DialogFrame::Front(scene()) != nullptr; }

void FreeScene::onBackKey() {
  // With nothing over the game the back key pauses; the pause menu and the offers close as
  // their continue and cancel buttons do; over any other dialog it leaves for the start menu
  // (the game is saved after every move).
  if (auto* dialog = dynamic_cast<CFreeDialog*>(shell::DialogFrame::Front(scene()))) {
    if (!dialog->answerBackKey()) GoToStartScene();
    return;
  }
  // The buttons' refusal counts here too: during the guide, a prop or a pending loss the back key
  // leaves for the start menu instead of pausing.
  if (!dialogOpen() && !buttonsRefused()) {
    openPause();
    return;
  }
  GoToStartScene();
}

void FreeScene::EnterBackGround() {
  if (!gameOver_ && !guideOn_) saveLocalData();
}

void FreeScene::EnterForeGround() {
  if (!dialogOpen() && !buttonsRefused()) openPause();
}

}  // namespace freeblock
