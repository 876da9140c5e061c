#pragma once
// Steps every running action once a frame. Owned by the director; nodes talk to it through
// runAction/stopAllActions. The manager retains each action and, while stepping, its target, so
// a callback that removes or stops anything (its own node included) is safe.
#include <cstddef>
#include <unordered_set>
#include <vector>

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

  void update(float dt);

 private:
  struct Item;
  std::vector<Item> items_;
  std::unordered_set<const Node*> paused_;
  int depth_ = 0;
  bool dirty_ = false;
  void purge();
};

}  // namespace stage
