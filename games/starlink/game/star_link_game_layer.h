#pragma once
// One star link pass being played, or the tutorial: the grid with its stars and roads, dragging
// roads, the counters, the clock, hints and the end, stop and hint layers. The rules
// (games/starlink/rules) decide; this turns touches into calls on them and redraws from their
// state.
#include <string>
#include <vector>

#include "games/starlink/rules/star_board.h"
#include "games/starlink/rules/star_geometry.h"
#include "stage/layer.h"

namespace stage {
class Label;
class Sprite;
struct Touch;
}  // namespace stage

class StarLinkGameLayer : public stage::Layer {
 public:
  // Button tags.
  static constexpr int kTagHint = 4, kTagPause = 5, kTagRestart = 6, kTagShop = 8, kTagNext = 18,
                       kTagReplay = 20, kTagReturn = 21, kTagContinue = 22, kTagBuyHint = 23,
                       kTagCloseHint = 24, kTagShare = 25;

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
  bool loaded() const { return loaded_; }
  bool guideMode() const { return guide_; }
  int guideStep() const { return guideStep_; }
  bool isOver() const { return over_; }
  bool hintRunning() const { return hintRunning_; }
  bool clockRunning() const { return clockRunning_; }
  int elapsed() const { return elapsed_; }
  int level() const { return level_; }
  int pass() const { return pass_; }

 private:
  void startPass();
  void buildTop();
  void buildBoard();
  void redraw();
  void refreshCounters();
  void refreshClock();
  stage::Node* addKey(const std::string& picture, int tag, float x, float y, const std::string& name);

  bool touchBegan(const stage::Touch& t);
  void touchMoved(const stage::Touch& t);
  void touchEnded(const stage::Touch& t);
  void touchCancelled();

  void resetGame();
  void gameOver();
  void hintOnce();
  void hintNextStep(int c);

  // The guided steps of the tutorial.
  void setupGuideStep();
  void checkGuideStep();

  // The layers over the game (star_link_game_popups.cpp).
  void showEndLayer();
  void showStopLayer();
  void showHintLayer();
  void openShop();
  void closeLayer(const char* name);
  bool anyLayerOpen() const;
  void nextPass();

  starlink::StarBoard board_;
  starlink::StarMap map_;
  starlink::BoardGeometry geo_;
  stage::Node* boardNode_ = nullptr;
  int level_ = 0, pass_ = 0;
  bool loaded_ = false, guide_ = false, over_ = false, allDone_ = false;
  bool hintRunning_ = false;
  int guideStep_ = 0;
  bool clockRunning_ = false;
  long long clockStart_ = 0;
  int elapsed_ = 0;
  int playSeconds_ = 0;
  int winGold_ = 0;  // the first-finish gold paid at the win, shown by the end layer
};
