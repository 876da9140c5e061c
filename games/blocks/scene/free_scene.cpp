// Setting the game up: the screen, a fresh or resumed game, and saving it.
#include "games/blocks/scene/free_scene.h"

#include <algorithm>
#include <string>

#include "framework/my_user_helper.h"
#include "framework/stat_counters.h"
#include "games/blocks/adapters/reward_flag.h"
#include "games/blocks/adapters/save_file.h"
#include "games/blocks/adapters/settings_files.h"
#include "games/blocks/rules/mode_record.h"
#include "games/blocks/scene/gold_button.h"
#include "games/blocks/scene/shapes.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/audio_helpers.h"
#include "shell/rewards.h"
#include "stage/actions.h"
#include "stage/char_map_label.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/input.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "util/pub_random.h"

namespace freeblock {

namespace {
// Refresh uses live in the key-value store, while the add-cell and delete-cell uses are kept by
// N2048_PropConfig; resetGame has to zero both.
constexpr const char* kRefreshUsesKey = "drag_refresh_cell";
constexpr float kBoardX = 43, kBoardY = 350;
constexpr float kButtonRowY = 1070;
constexpr float kBestY = 1210, kScoreY = 1140;
constexpr int kStars = 18;

const GameSetMode& Mode() { return N2048_GAME_SET_MODE_FREE; }
stage::KeyValueStore& Kv() { return stage::KeyValueStore::instance(); }

stage::Button* MakeButton(const std::string& picture, int tag, float x, float y, const std::string& name) {
  auto* b = stage::Button::create(picture);
  b->setAnchor(0.5f, 0.5f);
  b->setPosition(x, y);
  b->setTag(tag);
  b->setName(name);
  return b;
}

// A field of soft twinkling dots behind the game. Its source is its own, so what the game and
// other screens drew before does not move a star; each draw is a statement of its own, since the
// order in which a call's arguments are worked out differs from compiler to compiler.
void AddStars(stage::Node* parent, stage::Size visible) {
  PUB_ViewRandom random("freeblock stars");
  for (int i = 0; i < kStars; ++i) {
    auto* star = stage::DrawNode::create();
    star->setName("BackgroundStar");
    const float r = random.rangeFloat(2.f, 5.f);
    star->drawCircle(stage::Vec2(0, 0), r, stage::Color4B(255, 255, 255, 255), 16);
    const float x = random.rangeFloat(10, visible.width - 10);
    const float y = random.rangeFloat(10, visible.height - 10);
    star->setPosition(x, y);
    star->setOpacity(uint8_t(random.range(60, 160)));
    const float period = random.rangeFloat(1.2f, 3.0f);
    const uint8_t bright = uint8_t(random.range(140, 220));
    // A slow fade: a dozen steps a second look the same as sixty and cost a fifth of the redraws.
    star->setAmbientInterval(1.f / 12);
    // One swing down to 30 and back up to bright takes two periods, so 2.4 to 6 seconds depending
    // on the star.
    star->runAction(stage::RepeatForever::create(stage::Sequence::create(
        {stage::FadeTo::create(period, 30), stage::FadeTo::create(period, bright)})));
    // Depth -5 puts the stars over the background picture at -10 and under the board at 1.
    parent->addChild(star, -5);
  }
}
}  // namespace

FreeScene* FreeScene::create() { return stage::makeAutoreleased<FreeScene>(); }

// Loads the settings, then builds the screen, then starts the game. The order must hold:
// buildScreen reads the sound state, the gold and the use counts, and initData needs the board
// node and digit labels that buildScreen makes.
bool FreeScene::init() {
  if (!stage::Layer::init()) return false;
  setName(kName);
  stage::TouchListener* touches = stage::listenTouches(this, true);
  touches->onBegan = [this](const stage::Touch& t) { return touchBegan(t); };
  touches->onMoved = [this](const stage::Touch& t) { touchMoved(t); };
  touches->onEnded = [this](const stage::Touch& t) { touchEnded(t); };
  // A cancelled touch ends like a lifted one, so a drag cut short still reaches touchEnded.
  touches->onCancelled = [this](const stage::Touch& t) { touchEnded(t); };
  listenToKeys();

  guideOn_ = Kv().getBool(Mode().guideKey, true);
  guideStep_ = 0;
  soundOn_ = N2048_TetrisConfig::instance()->getSoundState() != 0;
  drawSet_ = ShapeFromat(Mode());
  gold_ = ns_common::MyUserHelper::getInstance()->getTotalUserGold();
  addUses_ = N2048_PropConfig::instance()->getAddCell();
  delUses_ = N2048_PropConfig::instance()->getDelCell();
  refreshUses_ = std::clamp(Kv().getInt(kRefreshUsesKey, 0), 0, kMaxPropUses);
  buildScreen();
  initData(false);
  return true;
}

// Creates the background, scores, buttons and a board node without cells. The cells and tray
// pieces come later, through initData.
void FreeScene::buildScreen() {
  const stage::Size visible = stage::Director::instance().designSize();
  const float cx = visible.width / 2;
  auto* bg = stage::Sprite::create("common/ico_scene_bg.jpg");
  bg->setAnchor(0.5f, 0.5f);
  bg->setPosition(cx, visible.height / 2);
  addChild(bg, -10);
  AddStars(this, visible);

  // digits is a reference to the member, so showScores can later write to the label made here.
  auto addLabel = [this](const char* picture, float y, stage::CharMapLabel*& digits, const char* name) {
    auto* label = stage::Sprite::create(picture);
    label->setAnchor(0, 0.5f);
    label->setPosition(40, y);
    addChild(label, 20);
    digits = stage::CharMapLabel::create("0", "common/number1.png", 17, 22, '0');
    digits->setAnchor(0, 0.5f);
    digits->setScale(1.6f);
    digits->setPosition(200, y);
    digits->setName(name);
    addChild(digits, 20);
  };
  addLabel("TetrisGame/CTGhighscore.png", kBestY, bestDigits_, "BestScore");
  addLabel("TetrisGame/CTGcurscore.png", kScoreY, scoreDigits_, "CurrentScore");

  auto onClick = [this](stage::Widget* w) { onButton(w->tag()); };
  goldButton_ = MakeGoldButton(kGoldTag, visible.width - 120, kBestY - 20, "BtnGold");
  ShowGold(goldButton_, gold_);
  soundButton_ = MakeButton(soundOn_ ? "common/ico_audio_on.png" : "common/ico_audio_off.png", kSoundTag, 70,
                            kButtonRowY, "BtnSound");
  pauseButton_ = MakeButton("main/ico_stop.png", kPauseTag, 172, kButtonRowY, "BtnPause");
  refreshButton_ = MakeButton("main/ico_reset_controller.png", kRefreshTag, 430, kButtonRowY, "BtnRefresh");
  delButton_ = MakeButton("main/ico_del_cell.png", kDelCellTag, 540, kButtonRowY, "BtnDelCell");
  addButton_ = MakeButton("main/ico_add_cell.png", kAddCellTag, 650, kButtonRowY, "BtnAddCell");
  for (stage::Button* b : {goldButton_, soundButton_, pauseButton_, refreshButton_, delButton_, addButton_}) {
    b->setOnClick(onClick);
    addChild(b, 20);
  }
  dimPropButtons();

  boardNode_ = stage::Sprite::create("main/ico_game_bg.png");
  boardNode_->setAnchor(0, 0);
  boardNode_->setPosition(kBoardX, kBoardY);
  boardNode_->setName("Board");
  addChild(boardNode_, 1);
  // The well sits at the inset BoardCells also uses, at depth 0 under the cells' depth 1, so the
  // two line up.
  auto* well = stage::Sprite::create("main/ico_cell_bg.png");
  well->setAnchor(0, 0);
  well->setPosition(kBoardInset, kBoardInset);
  boardNode_->addChild(well, 0);
}

// A prop button works while its count is below kMaxPropUses. Call this after changing any of the
// three counts, or the buttons keep their old state.
void FreeScene::dimPropButtons() {
  addButton_->setBright(addUses_ < kMaxPropUses);
  addButton_->setEnabled(addUses_ < kMaxPropUses);
  delButton_->setBright(delUses_ < kMaxPropUses);
  delButton_->setEnabled(delUses_ < kMaxPropUses);
  refreshButton_->setBright(refreshUses_ < kMaxPropUses);
  refreshButton_->setEnabled(refreshUses_ < kMaxPropUses);
}

void FreeScene::showScores() {
  // A count-up still running from the game before would paint its old numbers over these.
  unschedule("scoreCount");
  unschedule("bestCount");
  scoreDigits_->setText(std::to_string(scores_.score));
  bestDigits_->setText(std::to_string(scores_.best));
}

// Starts a game from the guide's snapshot or the save file. It resumes only if the snapshot is
// marked saved and no restart is asked for; otherwise the board starts empty and resetControlShape
// sees to the tray. A restart still reads the snapshot, because the best score comes from it.
void FreeScene::initData(bool restart) {
  scores_ = ScoreState{};
  busy_ = gameOver_ = gameOverPending_ = false;
  const SAVE_DATA_VALUE snap = guideOn_ ? GuideSnapshot() : ReadSaveFile();
  const bool resume = snap.saved && !restart;
  // The revives already taken belong to the game, so leaving and coming back offers no more.
  reviveCounter_ = resume ? snap.revive : 0;
  if (resume)
    scores_.score = snap.currentScore;
  else
    Stat_GameStartTimes(Mode().title);
  // Assigned directly rather than through add, so loading a record does not raise the new-record
  // flag.
  scores_.best = snap.bestScore;
  showScores();
  buildBoard(snap, resume);
  if (resume) {
    // Slots count from 1 and the array from 0: slot 3 takes tray[2]. An id of 0 leaves its slot
    // empty.
    for (int s = 1; s <= 3; ++s)
      if (snap.tray[size_t(s - 1)] != 0) dealPiece(s, snap.tray[size_t(s - 1)]);
  } else {
    resetControlShape();
  }
  // Has to follow the board and the tray, since getSaveData reads both.
  saveLocalData();
  if (cheackGameover()) {
    // A board with no move left: the game ends after a moment, without a revive.
    gameOverPending_ = true;
    // The timer is named so that resetGame can cancel it; otherwise a restart within the 3 seconds
    // would end the new game.
    scheduleOnce([this](float) { gameover(); }, 3.0f, "resumeOver");
  }
}

// Fills the rules' board, then draws it. cells_.build picks each picture from board_, so it must
// come last. FoldColour brings stored values above 5, such as the guide's 6 and 7, into the five
// colours.
void FreeScene::buildBoard(const SAVE_DATA_VALUE& snap, bool resume) {
  board_ = Board{};
  if (resume)
    for (int index = 0; index < kCellCount; ++index) board_.setAt(index, FoldColour(snap.board[size_t(index)]));
  cells_.build(boardNode_);
}

// Clearing the cells also removes running line sweeps, whose callbacks would otherwise go on
// reading the board.
void FreeScene::clearBoard() {
  cells_.clear();
  board_ = Board{};
}

// Drops the current game and starts a new one. The use counts are zeroed in memory and in their
// stores alike, or the next init would load the old ones. The tray is emptied before initData
// fills and saves it again.
void FreeScene::resetGame() {
  unschedule("resumeOver");
  unschedule("lossNext");
  addUses_ = delUses_ = refreshUses_ = 0;
  N2048_PropConfig::instance()->setAddCell(0);
  N2048_PropConfig::instance()->setDelCell(0);
  Kv().setInt(kRefreshUsesKey, 0);
  dimPropButtons();
  emptyTray();
  reviveCounter_ = 0;
  ClearRewardFlag();
  initData(true);
}

// Collects the running game in the form initData can resume. saved is set without condition, so a
// finished game needs ClearedSnapshot instead.
SAVE_DATA_VALUE FreeScene::getSaveData() const {
  SAVE_DATA_VALUE d;
  d.saved = true;
  d.currentScore = scores_.score;
  d.bestScore = scores_.best;
  for (int i = 0; i < kCellCount; ++i) d.board[size_t(i)] = int8_t(board_.at(i));
  // An empty slot becomes 0, the value initData skips.
  for (int s = 0; s < 3; ++s) d.tray[size_t(s)] = tray_[size_t(s)] ? tray_[size_t(s)]->shapeId() : 0;
  d.revive = reviveCounter_;
  return d;
}

void FreeScene::saveLocalData() { WriteSaveFile(getSaveData()); }

void FreeScene::updataGlod(int delta) {
  // The balance shown is the profile's after the change, not a sum of our own.
  ns_common::MyUserHelper::getInstance()->changeUserGold(delta);
  gold_ = ns_common::MyUserHelper::getInstance()->getTotalUserGold();
  ShowGold(goldButton_, gold_);
}

void FreeScene::onEnter() {
  stage::Layer::onEnter();
  if (guideOn_) m_step();
  zorvane::common::checkComment(commentReward, 600);
  // Reads the balance ten times a second, so gold changed outside this layer also reaches the
  // button.
  schedule(
      [this](float) {
        gold_ = ns_common::MyUserHelper::getInstance()->getTotalUserGold();
        ShowGold(goldButton_, gold_);
      },
      0.1f, "goldRefresh");
  Stat_GameStartTime();
}

// The banner waits for the transition to end; onExit hides it again.
void FreeScene::onEnterTransitionDidFinish() {
  stage::Layer::onEnterTransitionDidFinish();
  ZorvaneAd::showBanner(0);
}

// Stops the play time begun in onEnter, hides the banner and silences the music before the base
// layer's own exit.
void FreeScene::onExit() {
  Stat_GameStopTime(Mode().title);
  ZorvaneAd::hideBanner();
  AudioStopBgMusic();
  stage::Layer::onExit();
}

// Reports the state at the moment of the call; later changes need a new view. Empty slots give
// shape id 0, no lift and no width, and keep the default anchor, while their slot position is
// still filled in.
FreeScene::View FreeScene::view() const {
  View v;
  v.board = board_;
  for (int s = 0; s < 3; ++s) {
    const Shapes* p = tray_[size_t(s)];
    v.tray[size_t(s)] = p ? p->shapeId() : 0;
    v.slotPosition[size_t(s)] = slotHome_[size_t(s)];
    v.lift[size_t(s)] = p ? DragLift(p->def()) : 0;
    if (p) v.anchor[size_t(s)] = p->def().cells.front();
    v.width[size_t(s)] = p ? p->size().width * kTrayScale : 0;
  }
  v.boardOrigin = {boardNode_->x(), boardNode_->y()};
  v.score = scores_.score;
  v.best = scores_.best;
  v.newRecord = scores_.newRecord;
  v.gold = gold_;
  v.revive = reviveCounter_;
  v.addUses = addUses_;
  v.delUses = delUses_;
  v.refreshUses = refreshUses_;
  v.propMode = propMode_;
  v.guide = guideOn_;
  v.guideStep = guideStep_;
  v.busy = busy_;
  v.gameOver = gameOver_;
  v.pending = gameOverPending_;
  v.sound = soundOn_;
  return v;
}

}  // namespace freeblock
