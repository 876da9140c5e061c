#pragma once
// One star link pass being played, or the tutorial. The rules (games/starlink/rules) decide; the
// layer turns touches and keys into calls on them and has its parts draw the answers: the board
// view (the grid), the pass flow (which pass, the clock, what a win stores), the guide view (the
// tutorial's steps) and the popups (end, stop, hint layers and the shop), each its own piece
// that knows nothing of the layer.
#include <string>

#include "games/starlink/game/star_board_view.h"
#include "games/starlink/game/star_game_keys.h"
#include "games/starlink/game/star_link_popups.h"
#include "games/starlink/game/star_pass_flow.h"
#include "games/starlink/rules/star_board.h"
#include "games/starlink/rules/star_geometry.h"
#include "stage/input.h"
#include "stage/layer.h"

namespace stage {
class DrawNode;
struct Touch;
}  // namespace stage

class StarLinkGameLayer : public stage::Layer {
 public:
  // Button tags.
  static constexpr int kTagHint = starlink::kKeyHint, kTagPause = starlink::kKeyPause,
                       kTagRestart = starlink::kKeyRestart, kTagShop = starlink::kKeyShop,
                       kTagNext = starlink::kKeyNext, kTagReplay = starlink::kKeyReplay,
                       kTagReturn = starlink::kKeyReturn, kTagContinue = starlink::kKeyContinue,
                       kTagBuyHint = starlink::kKeyBuyHint, kTagCloseHint = starlink::kKeyCloseHint,
                       kTagShare = starlink::kKeyShare;

  static StarLinkGameLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void touchButton(int tag);
  void refreshGoldNum();
  void refreshHintNum();
  void stopGameTime();
  void continueGameTime();
  void onBackKey();
  void enterBackground();
  void enterForeground();

  // What the driver's state command reports.
  const starlink::StarBoard& board() const { return board_; }
  const starlink::BoardGeometry& geometry() const { return geo_; }
  bool loaded() const { return flow_.loaded(); }
  bool guideMode() const { return flow_.guide(); }
  int guideStep() const { return guideStep_; }
  bool isOver() const { return flow_.over(); }
  bool hintRunning() const { return hintRunning_; }
  bool clockRunning() const { return flow_.clockRunning(); }
  int elapsed() const { return flow_.elapsed(); }
  int level() const { return flow_.level(); }
  int pass() const { return flow_.pass(); }

 private:
  void startPass();
  void buildTop();
  void redraw() { view_.Redraw(board_); }
  void refreshCounters();
  void refreshClock();
  stage::Node* addKey(const std::string& picture, int tag, float x, float y, const std::string& name);

  bool touchBegan(const stage::Touch& t);
  void touchMoved(const stage::Touch& t);
  void touchEnded(const stage::Touch& t);
  void touchCancelled();

  // keyboard play (star_link_keyboard.cpp): the arrows move a cursor over the grid; Enter starts
  // a road where the cursor is (a star or a road, as a finger's touch would), the arrows then
  // draw it cell by cell (back over it takes it back), and Enter again lifts the pen.
  void listenToKeys();
  bool keysTaken() const;
  void onKey(stage::Key key);
  void showKeyCursor();
  stage::DrawNode* keyCursor_ = nullptr;
  starlink::StarPos keyCell_{0, 0};

  void resetGame();
  void gameOver();
  void hintOnce();
  void hintNextStep(int c);
  void buyHint();
  void openShop();
  void nextPass();

  // The guided steps of the tutorial.
  void setupGuideStep();
  void checkGuideStep();

  starlink::StarBoard board_;
  starlink::StarMap map_;
  starlink::BoardGeometry geo_;
  StarBoardView view_;
  StarPassFlow flow_;
  StarLinkPopups popups_;
  bool hintRunning_ = false;
  int guideStep_ = 0;
};
