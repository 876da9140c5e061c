#pragma once
// The click-plus-one game layer: the board of blocks, the tap that raises a block, the playback
// of the merges, falls and refills the rules worked out, lives, score, the revive offer, the
// change item, the restart question, the guide, the sound switch and the save file.
//
// Game states: 0 not started, 1 setting up, 2 playing, 3 paused (guide or restart question),
// 5 over. Taps reach the board only while touch is enabled, which it is not from the first
// move of a chain until the chain is over.
#include <memory>
#include <vector>

#include "framework/file_rd.h"
#include "games/plusone/game/addone_block.h"
#include "games/plusone/rules/save_file.h"
#include "games/plusone/rules/turn.h"
#include "stage/input.h"
#include "stage/layer.h"

namespace stage {
class Button;
class DrawNode;
class ClippingNode;
class DigitText;
class Sprite;
class Text;
class Widget;
struct Touch;
}  // namespace stage

namespace plusone {

enum GameStateValue { kNotStarted = 0, kSettingUp = 1, kPlaying = 2, kPaused = 3, kOver = 5 };

class ClickMeAddOneLayer : public stage::Layer {
 public:
  static ClickMeAddOneLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  void initGame(bool restart);
  void saveGame();
  void goHome();
  // Closes the guide when it shows; false when there was none.
  bool closeGuide();
  // The back key over an open dialog: the restart question and the item offer close as their
  // cancel buttons do; the item's board choice (already paid) waits for its cell. False when
  // the scene may leave (the game and an open revive question are kept for the return).
  bool answerBackKey();
  // The cell under the keyboard's cursor, and whether the cursor shows.
  Cell keyCell() const { return keyCell_; }
  bool keyCursorShown() const;
  // The result screen's restart answer.
  void restartAfterGameOver();

  int gameState() const { return gameState_; }
  const GameState& state() const { return state_; }
  bool touchEnabled() const { return touchEnabled_; }

  // Where new block numbers come from; the driver queues numbers here.
  static QueuedNumberSource& numbers();

  // Geometry of the board in the layer.
  static constexpr float kPitch = 132.f;
  static constexpr float kLeft = 30.f;
  static constexpr float kBottom = 151.f;
  static constexpr float kMoveTime = 0.15f;
  static stage::Vec2 cellCentre(Cell cell);
  // The cell under a point of the layer, or nothing outside the board.
  static std::optional<Cell> cellAt(stage::Vec2 point);
  // The block whose hit box holds the point (its cell's square), recording its cell.
  ClickMeAddOneBlock* getBlockByPoint_ADDONE(stage::Vec2 point, Cell* cell = nullptr) const;

  static constexpr const char* kLayerName = "ClickMeAddOneLayer";

 private:
  // keyboard play (addone_keys.cpp): the arrows move a cursor over the board, Enter or Space
  // taps its cell.
  void listenToKeys();
  bool keysTaken() const;
  void onKey(stage::Key key);
  void showKeyCursor();
  stage::DrawNode* keyCursor_ = nullptr;
  Cell keyCell_{2, 2};
  // set-up
  void bindLayout();
  void buildBoard(const Board& board, float growSeconds);
  void clearBlocks();
  ClickMeAddOneBlock* addBlock(Cell cell, int number);
  void nameBlock(ClickMeAddOneBlock* block, Cell cell);

  // taps and the playback of a chain
  void onTap(stage::Vec2 point);
  // Records a chain the rules worked out (the best score and the save hold its end at once, so
  // leaving while it plays loses nothing), then plays it.
  void startChain(std::vector<MergeStep> steps);
  void playStep(std::shared_ptr<std::vector<MergeStep>> steps, size_t index);
  void finishMerge(std::shared_ptr<std::vector<MergeStep>> steps, size_t index);
  void playRefill(std::shared_ptr<std::vector<MergeStep>> steps, size_t index);
  void chainOver(int merges);

  // displays
  void showLives(int lives);
  void showScores();
  void addTotalScore(const MergeStep& step);
  void flashPraise(int merges);
  void playSound(const char* file);

  // the end of lives, the revive and the end of the game
  void checkGameOver();
  void showRevive();
  void reviveWithGold();
  void onReviveVideo(int code);
  void revive();
  void gameEnd();

  // buttons
  void toggleSound();
  void askRestart();
  void showGuide();
  void endGuide();
  void refreshItemButtons();
  void pressChangeItem();
  void useChangeItem();
  void openChangeMask();
  void selectForChange(ClickMeAddOneBlock* block, Cell cell);
  void chooseNumber(int number);
  void closeChangeMask();

  GameState state_;
  ClickMeAddOneBlock* blocks_[kColumns][kRows] = {};
  stage::Node* boardNode_ = nullptr;
  stage::Widget* root_ = nullptr;
  stage::Sprite* lives_ = nullptr;
  stage::DigitText* scoreText_ = nullptr;
  stage::DigitText* bestText_ = nullptr;
  stage::Text* addScoreText_ = nullptr;
  stage::Button* soundButton_ = nullptr;
  stage::Button* itemButton_ = nullptr;
  stage::Widget* reviveDialog_ = nullptr;
  stage::Widget* restartDialog_ = nullptr;
  stage::ClippingNode* changeMask_ = nullptr;
  stage::Node* numberRow_ = nullptr;
  ClickMeAddOneBlock* selected_ = nullptr;
  Cell selectedCell_;

  int gameState_ = kNotStarted;
  bool touchEnabled_ = false;
  bool setUpDone_ = false;
  bool firstEntry_ = true;
  bool soundOn_ = true;
  bool noLifeRefund_ = false;
  bool videoRewardDue_ = false;
  int changeUses_ = 0;
  int bestBeforeChain_ = 0;  // the best score shown while a chain plays catches up from here
  SaveData save_;  // the carried members of the save file
  std::unique_ptr<CFileRD> file_;
  // Lives as long as the layer: a host answer that comes after the layer is gone finds it empty.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plusone
