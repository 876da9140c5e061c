#pragma once
// What the quiz and the 24 game share: the top bar with pause, title and clock, the counters,
// the right and wrong marks, the start of a game from the start panel, pausing, the one-second
// clock, the pause before the next question, the result layer and try again.
#include <string>

#include "games/arithmetic/rules/round.h"
#include "stage/input.h"
#include "stage/layer.h"

namespace stage {
class Label;
class Sprite;
}

namespace susuan {

class CSusuanPlayLayer : public stage::Layer {
 public:
  // Start panel: the first question, then the clock.
  void timeringCallback();
  // Pause popup: continue.
  void resumeTime();
  // The pause button and the back key: stops the clock and opens the pause popup.
  void pauseGame();
  // The result layer's try again: everything back to 0, question 1, the clock.
  void tryAgain();
  // Background and foreground: the clock stops, and on the return runs again only if the
  // trip stopped it (a prompt or the pause popup open over the round keeps it still).
  void suspend();
  void wake();

  int mode() const { return round_.mode; }
  const Round& round() const { return round_; }
  // Questions are being asked and answered: started, not paused, the result not reached.
  bool playing() const { return started_ && !paused_ && !finished_; }
  // The state as JSON fields (without braces), for the driver.
  virtual std::string describeState() const;

  static constexpr int kPauseTag = 0;
  static constexpr float kNextDelay = 1.0f;

 protected:
  bool initPlay(int mode);
  // Shows the next question, or the result after the ninth.
  virtual void nextQ() = 0;
  // A key while playing.
  virtual void onKey(stage::Key key) = 0;
  // Keys the game keeps from the screen's focus (the 24 game's Enter checks its line).
  virtual bool keepsKey(stage::Key) const { return false; }

  // Called by nextQ after the ninth: stops the clock, hides the marks, opens the result.
  void finishGame();
  // Counts an answer, shows its mark and the counters, and shows the next question 1 s later.
  void countAnswer(bool right);
  void hideMarks();
  // Where the right and wrong marks show.
  void placeMarks(float x, float y);
  void showQuestionNumber();
  void showCounters();
  stage::Label* clock() const { return clock_; }

  Round round_;

 private:
  void buildFrame();
  void tick();
  bool started_ = false;
  bool paused_ = false;
  bool finished_ = false;
  bool heldForBackground_ = false;
  stage::Label* clock_ = nullptr;
  stage::Label* rightCount_ = nullptr;
  stage::Label* wrongCount_ = nullptr;
  stage::Label* questionNo_ = nullptr;
  stage::Label* questionProgress_ = nullptr;
  stage::Sprite* rightMark_ = nullptr;
  stage::Sprite* wrongMark_ = nullptr;
};

}  // namespace susuan
