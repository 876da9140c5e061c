#pragma once
// The flow of one star link pass apart from its pictures: which pass it is (from the stored
// choice), its map, the clock that runs while it is played, and what a win and the next-pass key
// store. The game layer asks it and draws.
#include "games/starlink/rules/star_geometry.h"
#include "games/starlink/rules/star_map.h"
#include "games/starlink/rules/star_progress.h"

class StarPassFlow {
 public:
  // A new start of the chosen pass (or the tutorial): every flag and the clock back to nothing.
  void Begin();
  // The pass's map and where its grid sits; false (with the map empty) when it cannot be played.
  bool LoadMap(starlink::StarMap& map, starlink::BoardGeometry& geo);

  // The clock: starts at 0, shows whole seconds, stands still while stopped.
  void StartClock();
  void TickClock();
  void StopClock();
  // Goes on from where it stopped, unless the pass is over, the tutorial or not loaded.
  void ContinueClock();
  void CountPlaySecond() {
    if (clockRunning_) ++playSeconds_;
  }

  // The pass is won (or the tutorial done): touches and keys that play end here.
  void End() { over_ = true; }
  // What a won pass earns, stored at once. Gives the first-finish gold the caller pays (0 on a
  // replay).
  int RecordWin();
  // The next-pass key: the pass moved to (stored as the new choice), or all passes done.
  starlink::NextPassResult MoveOn();

  int level() const { return level_; }
  int pass() const { return pass_; }
  bool loaded() const { return loaded_; }
  bool guide() const { return guide_; }
  bool over() const { return over_; }
  bool allDone() const { return allDone_; }
  bool clockRunning() const { return clockRunning_; }
  int elapsed() const { return elapsed_; }
  int playSeconds() const { return playSeconds_; }
  int winGold() const { return winGold_; }

 private:
  int level_ = 0, pass_ = 0;
  bool loaded_ = false, guide_ = false, over_ = false, allDone_ = false;
  bool clockRunning_ = false;
  long long clockStart_ = 0;
  int elapsed_ = 0;
  int playSeconds_ = 0;
  int winGold_ = 0;  // the first-finish gold paid at the win, shown by the end layer
};
