#pragma once
// Steps every running action once a frame. Owned by the director; nodes talk to it through
// runAction/stopAllActions. The manager retains each action and, while stepping, its target, so
// a callback that removes or stops anything (its own node included) is safe. Actions of a node
// with an ambient interval are stepped only on frames where the clock crosses a multiple of that
// interval, with the time gathered since their last step.
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "stage/interval_clock.h"

namespace stage {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();

  void add(Action* action, Node* target, bool paused);
  void remove(Action* action);
  void removeByTag(int tag, Node* target);
  void removeAllFrom(Node* target);
  // For a node being destroyed: lets go of its actions without stopping them (stop() may touch
  // the target, which is half gone by then).
  void dropAllFrom(Node* target);
  void clear();
  Action* byTag(int tag, const Node* target) const;
  size_t countFor(const Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Steps every action by dt; the clock advances by dt too unless another one was given.
  void update(float dt);
  // How long (seconds of frame time) no action will step: 0 while one of a node without an
  // ambient interval runs, else the time to the next ambient step; infinity with none running.
  // busy, when given, is set to the target of the first action that wants the next frame.
  double quietSeconds(const Node** busy = nullptr) const;
  // The clock the intervals are read from, advanced by its owner (the director, so that nodes'
  // updates at an interval land on the same frames as their actions).
  void useClock(const IntervalClock* clock) { clock_ = clock ? clock : &ownClock_; }

 private:
  struct Item;
  std::vector<Item> items_;
  std::unordered_set<const Node*> paused_;
  IntervalClock ownClock_;
  const IntervalClock* clock_ = &ownClock_;
  int depth_ = 0;
  bool dirty_ = false;
  void purge();
};

}  // namespace stage
