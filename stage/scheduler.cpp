/*
 * Runs callbacks once per frame from two lists: updates kept sorted by priority, and timers in the
 * order they were added. Scheduling and unscheduling edit these lists at any moment, even from
 * inside a running callback, so removal only marks an entry, and purge frees the marked ones once
 * depth_ is back to 0. Pausing is kept per target in one set that both lists consult. quietSeconds
 * reads the same entries without running them, to tell how long the caller may wait before the
 * next update matters.
 */
#include "stage/scheduler.h"

#include <algorithm>

#include "stage/ref.h"

namespace stage {

struct Scheduler::Entry {
  const void* target = nullptr;
  std::string key;
  TimerCallback fn;
  // Not retained while the entry waits, only around each call.
  Ref* keepAlive = nullptr;
  float interval = 0;
  float delay = 0;
  // Counts towards delay first, then towards interval.
  float elapsed = 0;
  unsigned remaining = 0;  // further calls after the next one; kRepeatForever for no end
  int priority = 0;
  // Read afresh on each pass, so the float it points to must outlive the entry.
  const float* ambientInterval = nullptr;  // an update that acts only at its crossings
  bool waitingDelay = false;
  bool removed = false;
};

// Defined here because destroying the entry lists needs the complete Entry, which the header only
// declares.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(const void* target, const std::string& key, TimerCallback fn,
                         float interval, unsigned repeat, float delay, bool paused, Ref* keepAlive) {
  // Scheduling a key again replaces its timer and starts the count from zero.
  unschedule(target, key);
  auto e = std::make_unique<Entry>();
  e->target = target;
  e->key = key;
  e->fn = std::move(fn);
  e->keepAlive = keepAlive;
  e->interval = std::max(0.f, interval);
  e->delay = std::max(0.f, delay);
  e->waitingDelay = delay > 0;
  // The first call is not counted: a repeat of 2 makes three calls in all.
  e->remaining = repeat;
  timers_.push_back(std::move(e));
  // Passing false does not resume a target that is already paused.
  if (paused) paused_.insert(target);
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, TimerCallback fn,
                             float delay, bool paused, Ref* keepAlive) {
  // A one-shot is a timer of interval `delay` that does not repeat.
  schedule(target, key, std::move(fn), delay, 0, 0, paused, keepAlive);
}

void Scheduler::scheduleUpdate(const void* target, int priority, TimerCallback fn, bool paused,
                               Ref* keepAlive, const float* ambientInterval) {
  unscheduleUpdate(target);
  auto e = std::make_unique<Entry>();
  e->target = target;
  e->ambientInterval = ambientInterval;
  e->fn = std::move(fn);
  e->keepAlive = keepAlive;
  e->priority = priority;
  e->remaining = kRepeatForever;
  // Stable by priority: a new entry goes after those of the same priority.
  auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                             [](int p, const std::unique_ptr<Entry>& x) { return p < x->priority; });
  // With priorities 0, 0, 5 a new 0 would go in at index 2; during a pass that could move an entry
  // already called to a later index and call it twice.
  if (depth_ > 0) {
    // Inserting during a pass would shift indices; append and sort after the pass.
    updates_.push_back(std::move(e));
    dirty_ = true;
  } else {
    updates_.insert(at, std::move(e));
  }
  if (paused) paused_.insert(target);
}

void Scheduler::unschedule(const void* target, const std::string& key) {
  for (auto& e : timers_)
    if (!e->removed && e->target == target && e->key == key) {
      e->removed = true;
      dirty_ = true;
    }
  // Inside a pass the entry may be the one whose callback is running, so freeing it waits for the
  // end of update.
  if (depth_ == 0) purge();
}

void Scheduler::unscheduleUpdate(const void* target) {
  for (auto& e : updates_)
    if (!e->removed && e->target == target) {
      e->removed = true;
      dirty_ = true;
    }
  if (depth_ == 0) purge();
}

void Scheduler::unscheduleAll(const void* target) {
  for (auto* list : {&timers_, &updates_})
    for (auto& e : *list)
      if (!e->removed && e->target == target) {
        e->removed = true;
        dirty_ = true;
      }
  // The pause goes too, so a target scheduled again later starts unpaused unless it asks
  // otherwise.
  paused_.erase(target);
  if (depth_ == 0) purge();
}

void Scheduler::clear() {
  for (auto* list : {&timers_, &updates_})
    for (auto& e : *list) e->removed = true;
  dirty_ = true;
  paused_.clear();
  if (depth_ == 0) purge();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
  for (auto& e : timers_)
    if (!e->removed && e->target == target && e->key == key) return true;
  return false;
}

bool Scheduler::hasUpdate(const void* target) const {
  for (auto& e : updates_)
    if (!e->removed && e->target == target) return true;
  return false;
}

// The set is keyed by target, not by entry, so a pause also holds for whatever is scheduled on
// that target afterwards.
void Scheduler::pauseTarget(const void* target) { paused_.insert(target); }
void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

void Scheduler::purge() {
  if (!dirty_) return;
  // A callback may hold the last reference to a node whose destruction unschedules its own
  // timers; entries are freed only once both lists are whole again.
  std::vector<std::unique_ptr<Entry>> dead;
  auto gone = [](const std::unique_ptr<Entry>& e) { return !e; };
  for (auto* list : {&timers_, &updates_}) {
    // Moving an entry out leaves a null pointer behind, which is what the erase below looks for.
    for (auto& e : *list)
      if (e->removed) dead.push_back(std::move(e));
    list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
  }
  // Puts updates appended during a pass in their place; being stable, it keeps equal priorities in
  // the order they were scheduled.
  std::stable_sort(updates_.begin(), updates_.end(),
                   [](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
                     return a->priority < b->priority;
                   });
  // Reset before the entries die: a destructor that unschedules something sets it again and runs a
  // purge of its own.
  dirty_ = false;
  dead.clear();
}

double Scheduler::quietSeconds(const IntervalClock& ambient, double pollEvery, Busy* busy) const {
  double quiet = std::numeric_limits<double>::infinity();
  // A per-frame callback: the next frame, or the next poll.
  auto every = [&](const Entry& e) {
    // When polling, a per-frame callback only caps the wait and the search goes on, since
    // something else may be due sooner.
    if (pollEvery > 0) {
      quiet = std::min(quiet, pollEvery);
      return false;
    }
    if (busy) *busy = Busy{e.target, e.key};
    quiet = 0;
    return true;
  };
  for (auto& e : updates_) {
    if (e->removed || paused_.count(e->target)) continue;
    const float interval = e->ambientInterval ? *e->ambientInterval : 0.f;
    if (!(interval > 0)) {
      if (every(*e)) return 0;
      continue;
    }
    quiet = std::min(quiet, ambient.untilCrossing(interval));
  }
  // With time stopped no timer comes nearer, so only the updates above count.
  if (!(timeScale_ > 0)) return quiet;
  for (auto& e : timers_) {
    if (e->removed || paused_.count(e->target)) continue;
    const float due = e->waitingDelay ? e->delay : e->interval;
    if (!(due > 0)) {
      if (every(*e)) return 0;
      continue;
    }
    // Elapsed time grows timeScale_ times as fast as the clock: 1 s due with 0.4 s elapsed at
    // scale 2 leaves 0.3 s. An overdue timer gives 0.
    quiet = std::min(quiet, std::max(0.0, double(due) - double(e->elapsed)) / timeScale_);
  }
  return quiet;
}

void Scheduler::update(float dt) {
  dt *= timeScale_;
  ++depth_;
  auto call = [](Entry* e, float arg) {
    // The callback may drop the last other reference to its own object; this one keeps it alive
    // until fn has returned.
    if (e->keepAlive) e->keepAlive->retain();
    e->fn(arg);
    if (e->keepAlive) e->keepAlive->release();
  };

  everyFrameChanged_ = false;
  auto callEveryFrame = [&](Entry* e, float arg) {
    const bool ambient = e->ambientInterval && *e->ambientInterval > 0;
    // Comparing the count around each call pins a change on that callback, so changes made by
    // ambient updates or interval timers don't set the flag.
    const uint64_t before = changes_ && !ambient ? *changes_ : 0;
    call(e, arg);
    if (changes_ && !ambient && *changes_ != before) everyFrameChanged_ = true;
  };
  // The size is taken up front, so entries added by callbacks first run in the next frame.
  size_t n = updates_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = updates_[i].get();
    if (e->removed || paused_.count(e->target)) continue;
    callEveryFrame(e, dt);
  }

  n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    // The raw pointer survives a callback that grows timers_, because the vector moves only the
    // owning pointers, not the entries.
    Entry* e = timers_[i].get();
    if (e->removed || paused_.count(e->target)) continue;
    e->elapsed += dt;
    if (e->waitingDelay) {
      // The small tolerance keeps rounding in the summed frame times from pushing a call to the
      // next frame.
      if (e->elapsed + 1e-4f < e->delay) continue;
      float since = e->elapsed;
      // What ran past the delay counts towards the first interval.
      e->elapsed -= e->delay;
      e->waitingDelay = false;
      call(e, since);
      if (e->removed) continue;
      if (e->remaining == 0) {
        e->removed = true;
        dirty_ = true;
        continue;
      }
      if (e->remaining != kRepeatForever) --e->remaining;
    }
    if (e->interval <= 0) {
      // Every frame: once per frame, with the frame's time.
      float since = e->elapsed;
      e->elapsed = 0;
      callEveryFrame(e, since);
      if (!e->removed && e->remaining != kRepeatForever) {
        if (e->remaining == 0) {
          e->removed = true;
          dirty_ = true;
        } else {
          --e->remaining;
        }
      }
      continue;
    }
    // Catch up on a long frame, but never spin for ever on a tiny interval.
    int guard = 0;
    // With interval 0.1 and 0.25 elapsed this calls twice and keeps 0.05 for the next frame. A
    // callback that pauses its target or removes its timer ends the loop, and time beyond 1000
    // calls stays in elapsed.
    while (!e->removed && !paused_.count(e->target) && e->elapsed + 1e-4f >= e->interval &&
           guard++ < 1000) {
      e->elapsed -= e->interval;
      // The tolerance can let a call through slightly early, which would leave a negative
      // remainder.
      if (e->elapsed < 0) e->elapsed = 0;
      call(e, e->interval);
      if (e->removed) break;
      if (e->remaining == 0) {
        e->removed = true;
        dirty_ = true;
        break;
      }
      if (e->remaining != kRepeatForever) --e->remaining;
    }
  }
  --depth_;
  if (depth_ == 0) purge();
}

}  // namespace stage
