/*
 * Keeps all running actions in one flat list and steps them in the order they were added. Removal
 * has two stages: an item is marked first and erased only when no update is on the stack, so the
 * indexes a running update uses stay valid. The removing methods collect their actions, purge, and
 * release last, because a release can re-enter the manager. Pausing is kept per target, not per
 * action.
 */
#include "stage/action_manager.h"

#include <algorithm>
#include <limits>

#include "stage/action.h"
#include "stage/node.h"

namespace stage {

// Owns one reference to its action until removed is set, but none to its target, so a node's items
// must be dropped before the node dies.
struct ActionManager::Item {
  Action* action;
  Node* target;
  bool removed;
  float pending;  // time not yet stepped, for a node with an action interval
};

namespace {
// An action may hold the last reference to a node (a call capturing it); that node's destruction
// reaches back into the manager, so actions are let go only once the list is whole again.
void releaseAll(const std::vector<Action*>& actions) {
  for (Action* a : actions) a->release();
}
}  // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
  // At process exit the nodes may be gone already; just let go of the actions.
  for (auto& i : items_)
    if (!i.removed) i.action->release();
}

void ActionManager::add(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  for (auto& i : items_)
    if (!i.removed && i.action == action) return;  // already running
  action->retain();
  items_.push_back(Item{action, target, false, 0.f});
  // Passing false does not resume a target that was paused earlier; only resumeTarget or a removal
  // of all its actions does.
  if (paused) paused_.insert(target);
  action->startWithTarget(target);
}

void ActionManager::remove(Action* action) {
  std::vector<Action*> released;
  for (auto& i : items_) {
    if (i.removed || i.action != action) continue;
    i.removed = true;
    dirty_ = true;
    action->stop();
    released.push_back(action);
  }
  if (depth_ == 0) purge();
  releaseAll(released);
}

void ActionManager::removeByTag(int tag, Node* target) {
  Action* released = nullptr;
  for (auto& i : items_) {
    if (i.removed || i.target != target || i.action->tag() != tag) continue;
    i.removed = true;
    dirty_ = true;
    i.action->stop();
    released = i.action;
    // Only the oldest match goes; later actions with the same tag keep running.
    break;
  }
  if (depth_ == 0) purge();
  if (released) released->release();
}

void ActionManager::removeAllFrom(Node* target) {
  std::vector<Action*> released;
  for (size_t k = 0; k < items_.size(); ++k) {
    Item& i = items_[k];
    if (i.removed || i.target != target) continue;
    i.removed = true;
    dirty_ = true;
    // Copied out before stop(), which may add an action and reallocate the list, leaving i
    // dangling.
    Action* a = i.action;
    a->stop();
    released.push_back(a);
  }
  paused_.erase(target);
  if (depth_ == 0) purge();
  releaseAll(released);
}

void ActionManager::dropAllFrom(Node* target) {
  std::vector<Action*> released;
  for (size_t k = 0; k < items_.size(); ++k) {
    Item& i = items_[k];
    if (i.removed || i.target != target) continue;
    i.removed = true;
    dirty_ = true;
    released.push_back(i.action);
  }
  paused_.erase(target);
  if (depth_ == 0) purge();
  releaseAll(released);
}

void ActionManager::clear() {
  std::vector<Action*> released;
  for (size_t k = 0; k < items_.size(); ++k) {
    Item& i = items_[k];
    if (i.removed) continue;
    i.removed = true;
    // As in dropAllFrom, stop() is not called, so the targets are not touched here.
    released.push_back(i.action);
  }
  dirty_ = true;
  paused_.clear();
  if (depth_ == 0) purge();
  releaseAll(released);
}

Action* ActionManager::byTag(int tag, const Node* target) const {
  for (auto& i : items_)
    if (!i.removed && i.target == target && i.action->tag() == tag) return i.action;
  return nullptr;
}

size_t ActionManager::countFor(const Node* target) const {
  size_t n = 0;
  for (auto& i : items_)
    if (!i.removed && i.target == target) ++n;
  return n;
}

void ActionManager::pauseTarget(Node* target) { paused_.insert(target); }
void ActionManager::resumeTarget(Node* target) { paused_.erase(target); }

void ActionManager::purge() {
  if (!dirty_) return;
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& i) { return i.removed; }),
               items_.end());
  dirty_ = false;
}

double ActionManager::quietSeconds(const Node** busy) const {
  double quiet = std::numeric_limits<double>::infinity();
  for (auto& i : items_) {
    if (i.removed || paused_.count(i.target)) continue;
    const float interval = i.target->ambientInterval();
    // An interval of zero or less needs every frame, so the search ends here; busy is left
    // unchanged on the other paths.
    if (!(interval > 0)) {
      if (busy) *busy = i.target;
      return 0;
    }
    quiet = std::min(quiet, clock_->untilCrossing(interval));
  }
  return quiet;
}

void ActionManager::update(float dt) {
  ++depth_;
  if (clock_ == &ownClock_) ownClock_.advance(dt);
  // Actions added by a callback land past n and get their first step in the next update.
  size_t n = items_.size();
  for (size_t k = 0; k < n; ++k) {
    // Paused targets are skipped before any time is gathered, so a pause is not caught up later.
    if (items_[k].removed || paused_.count(items_[k].target)) continue;
    float stepTime = dt;
    if (const float interval = items_[k].target->ambientInterval(); interval > 0) {
      // With an interval of 0.1 and frames of 0.04 from clock 0, the third frame crosses 0.1 and
      // the action gets one step of 0.12.
      items_[k].pending += dt;
      if (!clock_->crossed(interval)) continue;
      stepTime = items_[k].pending;
      items_[k].pending = 0;
    }
    // Hold both while the action runs: its callback may remove the node or stop the action.
    Action* a = items_[k].action;
    Node* t = items_[k].target;
    a->retain();
    t->retain();
    a->step(stepTime);
    // The vector may have grown; index again.
    if (!items_[k].removed && a->isDone()) {
      // Reached only if the callback has not removed the item already, so the list's reference is
      // released once.
      items_[k].removed = true;
      dirty_ = true;
      a->stop();
      a->release();
    }
    t->release();
    a->release();
  }
  --depth_;
  if (depth_ == 0) purge();
}

}  // namespace stage
