/*
 * Sets up one game and turns taps into moves. init binds the layout and makes the board node, and
 * the first onEnter starts play through initGame, which resumes the saved board or makes a fresh
 * one. state_ holds the game as the rules see it, while blocks_ points at the nodes that show it,
 * so both must change together. A tap runs from onTap into Tap, which updates state_ at once; then
 * either the lives are shown and the game saved here, or startChain plays the merges.
 */
#include "games/plusone/game/addone_layer.h"

#include <algorithm>

#include "framework/stat_counters.h"
#include "games/plusone/rules/addone_mode.h"
#include "games/plusone/rules/game_items.h"
#include "games/plusone/rules/new_board.h"
#include "platform/zorvane_ad.h"
#include "shell/audio_helpers.h"
#include "shell/start_scene.h"
#include "stage/actions.h"
#include "stage/app_options.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/digit_text.h"
#include "stage/ui/layout_builder.h"
#include "stage/ui/text.h"
#include "util/app_clock.h"
#include "util/log.h"
#include "util/pub_random.h"
#include "util/pub_string.h"

namespace plusone {

namespace {
constexpr const char* kTag = "plusone";
constexpr const char* kLayout = "ClickMeAddOneLayer.json";
constexpr float kFreshGrowSeconds = 0.2f;
constexpr float kResumeGrowSeconds = 1.0f;
const stage::Vec2 kLivesAt(360, 880);
constexpr int kBoardZ = 5;
constexpr int kDialogZ = 50;  // above the board (5) and its effects (20) and the change mask (30)
constexpr int kBannerPosition = 1;

stage::KeyValueStore& Store() { return stage::KeyValueStore::instance(); }
}  // namespace

// One source serves all layers: the static is built on the first call and outlives each layer, so
// numbers queued in it are not lost when a new layer is made.
QueuedNumberSource& ClickMeAddOneLayer::numbers() {
  static QueuedNumberSource source([](int low, int high) { return PUB_GetRandWithRange(low, high); });
  return source;
}

// Adds half a pitch to reach the middle of the square: column 2, row 2 gives x = 30 + 66 + 264 =
// 360 and y = 151 + 66 + 264 = 481.
stage::Vec2 ClickMeAddOneLayer::cellCentre(Cell cell) {
  return stage::Vec2(kLeft + kPitch / 2 + cell.column * kPitch, kBottom + kPitch / 2 + cell.row * kPitch);
}

std::optional<Cell> ClickMeAddOneLayer::cellAt(stage::Vec2 p) {
  // The range test must come before the casts: int() cuts toward zero, so a point just left of the
  // board would otherwise land in column 0. The far edges are excluded, which keeps the index
  // below kColumns and kRows.
  if (p.x < kLeft || p.x >= kLeft + kColumns * kPitch || p.y < kBottom || p.y >= kBottom + kRows * kPitch)
    return std::nullopt;
  // At x = 293 the quotient is 263 / 132, just under 2, so the column is 1; x = 294 is the first
  // point of column 2.
  return Cell{int((p.x - kLeft) / kPitch), int((p.y - kBottom) / kPitch)};
}

ClickMeAddOneBlock* ClickMeAddOneLayer::getBlockByPoint_ADDONE(stage::Vec2 point, Cell* cell) const {
  // The block's own square on the board: every point of a cell reaches its block.
  const std::optional<Cell> at = cellAt(point);
  if (!at) return nullptr;
  // The cell is recorded even when no block stands in it; outside the board it is left untouched.
  // A null return therefore covers both cases.
  if (cell) *cell = *at;
  return blocks_[at->column][at->row];
}

ClickMeAddOneLayer* ClickMeAddOneLayer::create() { return stage::makeAutoreleased<ClickMeAddOneLayer>(); }

bool ClickMeAddOneLayer::init() {
  if (!stage::Layer::init()) return false;
  setName(kLayerName);
  soundOn_ = Store().getBool(kSoundKey, true);
  state_.board.setLives(kMaxLives);
  // The file name comes from the current game set, so that record has to be chosen before the
  // layer is created, as createScene does.
  file_ = std::make_unique<CFileRD>(std::string(N2048_CurGameSet.saveName) + ".data");

  stage::TouchListener* touches = stage::listenTouches(this, false);
  touches->onBegan = [this](const stage::Touch& t) {
    // The change mask lets touches through while touchEnabled_ is false, because onTap then hands
    // them to the item and not to the rules.
    return (touchEnabled_ || changeMask_) && cellAt(toLocal(t.location)).has_value();
  };
  touches->onEnded = [this](const stage::Touch& t) { onTap(toLocal(t.location)); };
  listenToKeys();

  bindLayout();
  boardNode_ = stage::Node::create();
  addChild(boardNode_, kBoardZ);
  lives_ = stage::Sprite::create();
  lives_->setAnchor(0.5f, 0.5f);
  lives_->setPosition(kLivesAt);
  lives_->setName("lives");
  addChild(lives_, kBoardZ);
  showLives(state_.board.lives());
  return true;
}

void ClickMeAddOneLayer::bindLayout() {
  root_ = stage::loadLayout(kLayout);
  // Leaving here keeps the widget pointers null, which is why the displays test theirs before use.
  if (!root_) {
    TLOGW(kTag, "the layout %s is missing; the game shows only its board", kLayout);
    return;
  }
  addChild(root_, 0);
  auto button = [this](const char* name, std::function<void()> action) {
    auto* b = stage::findWidgetAs<stage::Button>(root_, name);
    if (b) b->setOnClick([action](stage::Widget*) { action(); });
    return b;
  };
  button("btn_help", [this] {
    if (gameState_ == kPlaying && touchEnabled_) showGuide();
  });
  soundButton_ = button("btn_sound", [this] { toggleSound(); });
  button("btn_restart", [this] { askRestart(); });
  button("btn_gohome", [this] { goHome(); });
  itemButton_ = button("btn_magiccolor", [this] { pressChangeItem(); });
  scoreText_ = stage::findWidgetAs<stage::DigitText>(root_, "txt_score_num");
  bestText_ = stage::findWidgetAs<stage::DigitText>(root_, "txt_bestscore_num");
  addScoreText_ = stage::findWidgetAs<stage::Text>(root_, "txt_addsocre");
  if (addScoreText_) addScoreText_->setVisible(false);

  // The dialogs go above the board and its effects, which the layer adds over the layout.
  auto lift = [this](stage::Widget* dialog) {
    if (!dialog) return dialog;
    // The extra reference keeps the dialog alive between leaving the layout and joining the layer;
    // without it, removal could free the node before addChild takes hold of it.
    dialog->retain();
    dialog->removeFromParent(false);
    addChild(dialog, kDialogZ);
    dialog->release();
    dialog->setVisible(false);
    stage::guardAsModal(dialog);
    return dialog;
  };
  reviveDialog_ = lift(stage::findWidgetByName(root_, "dl_resurgence"));
  if (reviveDialog_) {
    if (auto* gold = stage::findWidgetAs<stage::Button>(reviveDialog_, "btn_gold"))
      gold->setOnClick([this](stage::Widget*) { reviveWithGold(); });
    if (auto* cancel = stage::findWidgetAs<stage::Button>(reviveDialog_, "btn_cancel"))
      cancel->setOnClick([this](stage::Widget*) {
        reviveDialog_->setVisible(false);
        // Records that the offer was turned down; initGame sets the key to true again when it
        // makes a fresh board.
        Store().setBool(kResurgenceKey, false);
        gameEnd();
      });
  }
  restartDialog_ = lift(stage::findWidgetByName(root_, "dl_restart"));
  if (restartDialog_) {
    if (auto* ok = stage::findWidgetAs<stage::Button>(restartDialog_, "btn_ok"))
      ok->setOnClick([this](stage::Widget*) {
        restartDialog_->setVisible(false);
        // The state must be kOver before saveGame runs, since that is what makes it write an empty
        // position. initGame then sets up the next game.
        gameState_ = kOver;
        clearBlocks();
        saveGame();  // a game given up cannot be resumed
        initGame(true);
      });
    if (auto* cancel = stage::findWidgetAs<stage::Button>(restartDialog_, "btn_cancel"))
      cancel->setOnClick([this](stage::Widget*) {
        restartDialog_->setVisible(false);
        gameState_ = kPlaying;
      });
  }
}

void ClickMeAddOneLayer::onEnter() {
  stage::Layer::onEnter();
  scheduleUpdate();
  if (soundButton_) soundButton_->setNormalPicture(soundOn_ ? "sound_on.png" : "sound_off.png");
  ZorvaneAd::showBanner(kBannerPosition);
  // Later entries keep the board and the game as they were; just the banner, the sound picture and
  // the update schedule are renewed.
  if (!firstEntry_) return;
  firstEntry_ = false;
  // A missing best score reads as -1, so a player with no record and one with a stored 0 both get
  // the guide.
  if (Store().getInt(N2048_CurGameSet.bestScoreKey, -1) < 1) showGuide();
  initGame(false);
}

void ClickMeAddOneLayer::onExit() {
  ZorvaneAd::hideBanner();
  stage::Layer::onExit();
}

void ClickMeAddOneLayer::update(float) {
  // The host answers a video outside the frame; the reward is given on the next frame.
  if (!videoRewardDue_) return;
  // Cleared before the revive, so one answer from the host gives one revive.
  videoRewardDue_ = false;
  revive();
}

void ClickMeAddOneLayer::initGame(bool restart) {
  if (reviveDialog_) {
    if (auto* old = stage::findWidgetByName(reviveDialog_, "btn_video")) {
      // The position and the parent are read before the removal, as the old button may be gone
      // after it. The ad button then takes the same place.
      const stage::Vec2 at = old->position();
      stage::Node* parent = old->parent();
      old->removeFromParent();
      std::weak_ptr<bool> alive = alive_;
      ZorvaneAd::createVideoPalyBtn(parent, "clickAddOne_Resurgence/btn_video.png", at, 1, 1,
                                    [this, alive](int code) {
                                      if (alive.lock()) onReviveVideo(code);
                                    });
    }
  }
  gameState_ = kSettingUp;
  touchEnabled_ = false;
  noLifeRefund_ = false;
  if (restart) {
    state_.board.setLives(kMaxLives);
    state_.score.score = 0;
  }
  state_.score.best = std::max(0, Store().getInt(N2048_CurGameSet.bestScoreKey, 0));

  std::optional<ResumedGame> resumed;
  if (!restart) {
    std::string text;
    // A failed read gives an empty SaveData, so a first run starts a new game without the warning
    // below. What was decoded stays in save_ and is written back by saveGame.
    save_ = file_->Read(text) ? DecodeSave(text) : SaveData{};
    resumed = ResumeFrom(save_);
    if (!resumed && !save_.position.empty())
      TLOGW(kTag, "the saved board cannot be read; a new game starts");
  }
  clearBlocks();
  if (resumed) {
    // The stored count is clamped, so a value outside 0 to kMaxItemUses cannot reach the item
    // button.
    changeUses_ = std::clamp(Store().getInt(N2048_CurGameSet.buyChangeNumberKey, 0), 0, kMaxItemUses);
    state_.board = resumed->board;
    state_.score.score = resumed->score;
    buildBoard(state_.board, kResumeGrowSeconds);
  } else {
    // A new game always starts from nothing, also after a game that ended with a score.
    state_.score.score = 0;
    const auto& seed = stage::appOptions().seed;
    // The seed has to be set before MakeFreshBoard draws its numbers. When the app options carry a
    // seed, the clock is left out and the generator stays as it is.
    if (!seed) PUB_SRand(uint32_t(appclock::nowSeconds()));
    state_.board = MakeFreshBoard(numbers());
    buildBoard(state_.board, kFreshGrowSeconds);
    changeUses_ = 0;
    Store().setInt(N2048_CurGameSet.buyChangeNumberKey, 0);
    Stat_GameStartTimes(N2048_CurGameSet.saveName);
    Store().setBool(kResurgenceKey, true);
  }
  showLives(state_.board.lives());
  showScores();
  refreshItemButtons();
  setUpDone_ = true;
  // Play opens as soon as the grid is filled, while the blocks are still growing. The lives check
  // comes last, so it meets a game that is already in the playing state.
  gameState_ = kPlaying;
  touchEnabled_ = true;
  // A game left while its revive offer was open comes back to the offer (or to its end).
  if (OutOfLives(state_.board)) checkGameOver();
}

void ClickMeAddOneLayer::saveGame() {
  // An empty position marks a finished game. Otherwise the rules' board is written, not the nodes,
  // so blocks still moving on screen make no difference.
  save_.position = gameState_ == kOver ? "" : BoardToText(state_.board);
  save_.score = state_.score.score;
  const std::string text = EncodeSave(save_);
  file_->Write_v2(text.data(), int(text.size()), false);
}

void ClickMeAddOneLayer::goHome() {
  stage::Director::instance().replaceScene(CStartScene::create());
}

void ClickMeAddOneLayer::clearBlocks() {
  for (auto& column : blocks_)
    for (auto*& block : column) {
      if (block) block->removeFromParent();
      block = nullptr;
    }
  // Also takes away children of the board node that the grid no longer points at.
  if (boardNode_) boardNode_->removeAllChildren();
}

// The slot is overwritten without a look at what it held, so callers empty it first: initGame
// through clearBlocks, playRefill by removing the stale block.
ClickMeAddOneBlock* ClickMeAddOneLayer::addBlock(Cell cell, int number) {
  ClickMeAddOneBlock* block = ClickMeAddOneBlock::create(number);
  block->setPosition(cellCentre(cell));
  boardNode_->addChild(block);
  blocks_[cell.column][cell.row] = block;
  nameBlock(block, cell);
  return block;
}

void ClickMeAddOneLayer::nameBlock(ClickMeAddOneBlock* block, Cell cell) {
  block->setName(PUB_strformat("block_%d_%d", cell.column, cell.row));
  // Column 2, row 3 gives tag 23; tags stay distinct as long as rows are below 10.
  block->setTag(cell.column * 10 + cell.row);
}

void ClickMeAddOneLayer::buildBoard(const Board& board, float growSeconds) {
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      if (board.isEmpty(c, r)) continue;
      ClickMeAddOneBlock* block = addBlock({c, r}, board.at(c, r));
      block->setScale(0);
      block->runAction(stage::ScaleTo::create(growSeconds, ClickMeAddOneBlock::kScale));
    }
}

void ClickMeAddOneLayer::onTap(stage::Vec2 point) {
  Cell cell;
  ClickMeAddOneBlock* block = getBlockByPoint_ADDONE(point, &cell);
  // This test comes before the touch test because the item's choice of a cell goes on whatever
  // touchEnabled_ says. A tap on an empty cell leaves the mask open.
  if (changeMask_) {
    if (block) selectForChange(block, cell);
    return;
  }
  if (!touchEnabled_ || gameState_ != kPlaying || !block) return;
  // Tap works out the whole move, including any chain, before anything is shown; from here state_
  // is ahead of the screen until the playback ends.
  const TapResult result = Tap(state_, cell, numbers());
  if (!result.accepted) return;
  block->setNumber(result.number);
  if (!result.merges.empty()) {
    // The lives are not shown on this path: finishMerge shows them step by step, and startChain
    // does the saving.
    startChain(result.merges);
    return;
  }
  showLives(state_.board.lives());
  checkGameOver();
  // Saved after the lives check, because saveGame chooses what to write by gameState_.
  saveGame();
}

void ClickMeAddOneLayer::showLives(int lives) {
  // The clamp keeps the name within the pictures grid_0.png to the one for kMaxLives; a count of
  // -1 shows grid_0.png.
  lives_->setPicture(PUB_strformat("click+1/grid_%d.png", std::clamp(lives, 0, kMaxLives)));
}

void ClickMeAddOneLayer::showScores() {
  if (scoreText_) scoreText_->setText(PUB_strformat("%d", state_.score.score));
  if (bestText_) bestText_->setText(PUB_strformat("%d", state_.score.best));
}

void ClickMeAddOneLayer::playSound(const char* file) {
  if (soundOn_) AudioPlaySound(file);
}

}  // namespace plusone
