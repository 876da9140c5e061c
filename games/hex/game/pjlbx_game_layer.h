#pragma once
// One hex tangram pass being played: the flow of the pass. Touches become calls on the rules
// (games/hex/rules), and their answers go to the board view (the pictures) and the popups,
// which this layer owns. Set-up, keys and dragging are in pjlbx_game_layer.cpp; hints, the
// tutorial, the clock, the win and the popups' keys in pjlbx_game_flow.cpp.
#include <array>
#include <string>
#include <vector>

#include "games/hex/game/pjlbx_board_view.h"
#include "games/hex/game/pjlbx_game_popups.h"
#include "games/hex/rules/drag_drop.h"
#include "games/hex/rules/pass_data.h"
#include "games/hex/rules/pass_timer.h"
#include "stage/input.h"
#include "stage/layer.h"

namespace stage {
class Button;
class CheckBox;
struct Touch;
}  // namespace stage

class PjlbxGameLayer : public stage::Layer {
 public:
  // Button tags.
  static constexpr int kTagReturn = 0, kTagReset = 1, kTagHint = 2;

  static PjlbxGameLayer* create();
  bool init() override;

  // Reads the pass file; false (logged) when it cannot be played.
  bool setTmx(const std::string& path);
  // Builds everything from the pass read: buttons, title, clock, board, border, tray.
  void build();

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
  bool placed(int id) const { return id >= 0 && id < pjlbx::kIdCount && parts_[id].placed; }
  bool hinted(int id) const { return id >= 0 && id < pjlbx::kIdCount && parts_[id].hinted; }
  int heldPart() const { return held_; }
  int hintPart() const { return hintPart_; }
  int guideStep() const { return guideStep_; }
  bool guideMode() const { return guideMode_; }
  bool isGameOver() const { return gameOver_; }
  int elapsed() const { return timer_.elapsed(); }
  int elapsedNow() const;
  bool timerRunning() const { return timer_.running(); }
  int visibleHintImages() const { return view_.visibleHintImages(); }

 private:
  struct Part {
    std::vector<pjlbx::Cell> cells;  // tray cells, columns then rows ascending
    bool placed = false, hinted = false;
  };

  void resetState();
  void addButtons();
  void addTitleAndClock();
  stage::Button* addKey(const std::string& picture, int tag, float x, float y);
  void onKey(int tag);
  void refreshHintCount();

  // Dragging.
  bool touchBegan(const stage::Touch& t);
  void touchMoved(const stage::Touch& t);
  void touchEnded(const stage::Touch& t);
  void takeFromTray(int id, float touchY);
  void takeFromBoard(int id, float touchY);
  void placeHeld();

  // keyboard play (pjlbx_game_keys.cpp): 1-9 pick the tray's parts in order and bring the part
  // over the board, the arrows move it a cell, Enter lays it where it fits, Backspace puts the
  // held part back or takes the last laid one back to the tray.
  void listenToKeys();
  bool keysTaken() const;
  void onKeyPressed(stage::Key key);
  void keyPick(int nth);
  void keyMove(float dx, float dy);
  void keyDrop();
  void keyTakeBack();
  std::vector<int> keyLaid_;  // parts laid by keys or fingers, oldest first
  bool keyZigUp_ = true;      // the next sideways step goes half a row up
  std::array<bool, pjlbx::kIdCount> hintedParts() const;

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

  // The end and the popups' keys (pjlbx_game_flow.cpp).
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
  void onReturnKey(int tag);
  void onResetKey(int tag);
  bool isLastPass() const;

  std::string path_;
  pjlbx::PassData pass_, start_;
  std::array<Part, pjlbx::kIdCount> parts_;
  PjlbxBoardView view_;
  PjlbxGamePopups popups_{[this] { return parent(); }};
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
  stage::Button* hintButton_ = nullptr;
  stage::Node* hintBadge_ = nullptr;
  stage::CheckBox* soundBox_ = nullptr;
};
