#pragma once
// The block puzzle's game layer: the board and the tray, drags and drops, the three-step first-run
// guide, the scores and the gold, saving after every change so a game resumes as it was left, the
// three props, the revive offer, and game over with its payment, ranking submission and panel.
// Every dialog answers through playGameCallBack with a code:
//   1 new game, 2 refresh the tray, 3 add-cell mode, 4 delete-cell mode, 5 revive for gold,
//   6 game over, 7 free revive; 0 (continue) is ignored.
#include <array>
#include <functional>
#include <string>

#include "games/blocks/rules/board.h"
#include "games/blocks/rules/game_rules.h"
#include "games/blocks/rules/play_geometry.h"
#include "games/blocks/rules/save_snapshot.h"
#include "games/blocks/rules/scoring.h"
#include "games/blocks/rules/shape_draw.h"
#include "stage/input.h"
#include "games/blocks/scene/board_cells.h"
#include "stage/layer.h"

namespace stage {
class Button;
class CharMapLabel;
class ClippingNode;
class Scene;
class Sprite;
struct Touch;
}

namespace freeblock {

class Shapes;

class FreeScene : public stage::Layer {
 public:
  // The loading scene that opens the game (what the start menu asks for).
  static stage::Scene* createScene();
  // The game's own scene at once, without the loading layer.
  static stage::Scene* createGameScene();
  static FreeScene* create();
  bool init() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void update(float dt) override;

  // The single answer path of the dialogs (codes above).
  void playGameCallBack(stage::Node* dialog, int code);
  // Changes the gold balance by delta and shows the new balance on the gold button.
  void updataGlod(int delta);

  // From the scene: the back key, the app going to the background and coming back.
  void onBackKey();
  void EnterBackGround();
  void EnterForeGround();

  // The state as the game sees it (for the driver and tests).
  struct View {
    Board board;
    Tray tray{};
    std::array<Point, 3> slotPosition{};  // lower-left corner of each slot's piece at rest
    std::array<int, 3> lift{};
    std::array<CellOffset, 3> anchor{};   // each slot's piece's first cell
    std::array<float, 3> width{};         // each slot's piece at tray scale
    Point boardOrigin;
    int score = 0, best = 0, gold = 0, revive = 0;
    int addUses = 0, delUses = 0, refreshUses = 0, propMode = 0, guideStep = 0;
    bool guide = false, busy = false, gameOver = false, pending = false, newRecord = false;
    bool sound = true;
  };
  View view() const;

  static constexpr const char* kName = "FreeScene";
  // Tags of the buttons.
  enum ButtonTag { kPauseTag = 1, kRefreshTag, kAddCellTag, kDelCellTag, kGoldTag, kSoundTag };

 private:
  // set-up (free_scene.cpp)
  void buildScreen();
  void initData(bool restart);
  void resetGame();
  void buildBoard(const SAVE_DATA_VALUE& snap, bool resume);
  void clearBoard();
  void showScores();
  void dimPropButtons();
  SAVE_DATA_VALUE getSaveData() const;
  void saveLocalData();

  // play (free_scene_play.cpp)
  bool touchBegan(const stage::Touch& t);
  void touchMoved(const stage::Touch& t);
  void touchEnded(const stage::Touch& t);
  bool isEffectiveMove();
  void flyBack(Shapes* piece);
  void placeCells(Position pos, const ShapeDef& def);
  ClearedLines cleanRanks();
  void add_score(int cells, int lines, Position at);
  void addPropScore(int lines);
  void countUp(stage::CharMapLabel* label, int from, int to, const std::string& key);
  void dealPiece(int slot, int id);
  void removeFromTray(int slot);
  void emptyTray();
  void resetControlShape();
  bool cheackGameover();
  void onLossDetected();
  void m_step();
  void removeGuideOverlay();
  stage::ClippingNode* makeMask(const std::vector<std::pair<Point, Point>>& holes, int z, const char* name);

  // props, revives, game over (free_scene_flow.cpp)
  void onButton(int tag);
  bool buttonsRefused() const;
  bool dialogOpen() const;
  void openDialog(stage::Node* dialog);
  void refreshTray();
  void enterPropMode(int mode, stage::Button* button);
  void propTouch(const stage::Touch& t);
  void finishProp();
  void notEnoughGold();
  void aliveLayer();
  void AliveAgain();
  void AliveFree();
  void reviveWith(int step, const char* stat);
  void gameover();
  void openOverPanel(int goldEarned, int rankRequest);
  void toggleSound();
  void playEffect(const char* file) const;
  void openPause();

  // keyboard play (free_scene_keys.cpp): 1-3 lift a tray piece over the board, the arrows move
  // it a cell at a time, Enter drops it as a finger would, Backspace puts it back.
  void listenToKeys();
  bool keysTaken() const;
  void onKey(stage::Key key);
  void keyLift(int slot);
  void keyMove(int rows, int columns);
  void keyShow();
  void keyDrop();
  void keyPutBack();
  int keySlot_ = 0;       // the lifted piece's slot (0: none)
  Position keyAt_{0, 0};  // where it would land

  Board board_;
  BoardCells cells_{board_};
  std::array<Shapes*, 3> tray_{};
  std::array<Point, 3> slotHome_{};
  DrawSet drawSet_;
  ScoreState scores_;

  stage::Node* boardNode_ = nullptr;
  stage::CharMapLabel* scoreDigits_ = nullptr;
  stage::CharMapLabel* bestDigits_ = nullptr;
  stage::Button* goldButton_ = nullptr;
  stage::Button* soundButton_ = nullptr;
  stage::Button* addButton_ = nullptr;
  stage::Button* delButton_ = nullptr;
  stage::Button* refreshButton_ = nullptr;
  stage::Button* pauseButton_ = nullptr;
  stage::ClippingNode* guideMask_ = nullptr;
  stage::Sprite* guideHand_ = nullptr;
  stage::ClippingNode* propMask_ = nullptr;
  stage::Sprite* propEffect_ = nullptr;

  bool busy_ = false;
  bool gameOver_ = false;
  bool gameOverPending_ = false;
  bool guideOn_ = true;
  int guideStep_ = 0;
  bool guideWaiting_ = false;
  bool soundOn_ = true;
  int gold_ = 0;
  int propMode_ = 0;
  bool propAnimating_ = false;
  int propFrame_ = 0;
  Position propTarget_;
  int addUses_ = 0, delUses_ = 0, refreshUses_ = 0;
  int reviveCounter_ = 0;
  int dragSlot_ = -1;
  float grabOffset_ = 0;
};

}  // namespace freeblock
