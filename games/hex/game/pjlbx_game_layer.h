#pragma once
// One hex tangram pass being played: the board, the tray, dragging parts between them, hints,
// the tutorial, the clock and the popups. The rules (games/hex/rules) decide; this turns touches
// into calls on them and their answers into pictures.
#include <array>
#include <string>
#include <vector>

#include "games/hex/rules/drag_drop.h"
#include "games/hex/rules/pass_data.h"
#include "games/hex/rules/pass_timer.h"
#include "stage/layer.h"

namespace stage {
class Button;
class CheckBox;
class Sprite;
struct Touch;
}  // namespace stage

class CommonPopupPjlbx;

class PjlbxGameLayer : public stage::Layer {
 public:
  // Button tags.
  static constexpr int kTagReturn = 0, kTagReset = 1, kTagHint = 2;
  // Popup button tags.
  static constexpr int kTagLeft = 4, kTagContinue = 5, kTagNextPass = 6, kTagPlayAgain = 7;

  static PjlbxGameLayer* create();
  bool init() override;

  // Reads the pass file; false (logged) when it cannot be played.
  bool setTmx(const std::string& path);
  // Builds everything from the pass read: buttons, title, clock, board, border, tray.
  void build();
  void drawMap();
  void drawMapBoard();
  void drawPart();

  void onEnter() override;
  void onExit() override;

  void btnReturn();
  void btnPause();
  void btnReset();
  void onBackKey();
  // The reward popup opened over the game (the scene's update): the clock stops meanwhile.
  void showRewardPopup();

  // What the driver's state command reports.
  const pjlbx::PassData& pass() const { return pass_; }
  pjlbx::Point boardOrigin() const { return boardOrigin_; }
  pjlbx::Point trayOrigin() const { return trayOrigin_; }
  bool placed(int id) const { return id >= 0 && id < pjlbx::kIdCount && pieces_[id].placed; }
  bool hinted(int id) const { return id >= 0 && id < pjlbx::kIdCount && pieces_[id].hinted; }
  int heldPart() const { return held_; }
  int hintPart() const { return hintPart_; }
  int guideStep() const { return guideStep_; }
  bool guideMode() const { return guideMode_; }
  bool isGameOver() const { return gameOver_; }
  int elapsed() const { return timer_.elapsed(); }
  int elapsedNow() const;
  bool timerRunning() const { return timer_.running(); }
  int visibleHintImages() const;

 private:
  struct Piece {
    std::vector<pjlbx::Cell> cells;       // tray cells, columns then rows ascending
    std::vector<stage::Sprite*> tray;     // the half-size hexagons in the tray
    std::vector<stage::Sprite*> images;   // full-size, while held or placed
    std::vector<stage::Sprite*> preview;  // where it would land
    std::vector<stage::Sprite*> hints;    // blinking hint hexagons
    bool placed = false, hinted = false;
  };

  void resetState();
  void addButtons();
  void addTitleAndClock();
  stage::Button* addKey(const std::string& picture, int tag, float x, float y);
  void onKey(int tag);
  void refreshHintCount();

  // Dragging (pjlbx_game_drag.cpp).
  bool touchBegan(const stage::Touch& t);
  void touchMoved(const stage::Touch& t);
  void touchEnded(const stage::Touch& t);
  void takeFromTray(int id, float touchY);
  void takeFromBoard(int id, float touchY);
  void showPreview(int id);
  void removePreview(int id);
  void backToTray(int id);
  void placeHeld();
  std::vector<pjlbx::Point> heldCentres() const;

  // Hints, the tutorial and the clock (pjlbx_game_flow.cpp).
  void pressHint();
  void startHintBlinking();
  void stopHintBlinking();
  void showHints();
  void hideHints();
  void startGuide();
  void showGuide();
  void checkIsPutInPart();
  void startClock();
  void pauseTimer();
  void resumeTimer();
  void tickClock();

  // The end and the popups (pjlbx_game_popups.cpp).
  void gameOver();
  void delayGameOver();
  void touchBtnGameOver(int tag);
  void playAgain();
  void nextPass();
  void showNextBtn();
  void continueGame();
  void unReset();
  void countStitial();
  void openReturnPopup(bool pause);
  CommonPopupPjlbx* popupNamed(const char* name) const;
  bool isLastPass() const;

  std::string path_;
  pjlbx::PassData pass_, start_;
  std::array<Piece, pjlbx::kIdCount> pieces_;
  pjlbx::Point boardOrigin_, trayOrigin_;
  float bannerOffset_ = 0;
  int held_ = -1;
  bool tracked_ = false;
  pjlbx::Drop drop_;
  int hintPart_ = 1;
  int guideStep_ = 0;
  bool guideMode_ = false;
  bool gameOver_ = false;
  pjlbx::PassTimer timer_;
  stage::Sprite* finger_ = nullptr;
  stage::Button* hintButton_ = nullptr;
  stage::Node* hintBadge_ = nullptr;
  stage::CheckBox* soundBox_ = nullptr;
};

// The picture drawn for a cell value: the bottom (0), the barrier (1), the light picture of
// part k (2..12).
std::string pjlbxCellPicture(int value);
