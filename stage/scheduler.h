#pragma once
// Timers of the main thread: per-frame updates, repeating timers with an interval and one-shot
// timers, grouped by target so that a whole target can be paused, resumed or cleared at once.
//
// Callbacks may schedule, unschedule or destroy anything, their own timer included: removed
// entries are skipped and only freed once the running pass is over.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "stage/interval_clock.h"

namespace stage {

class Ref;

using TimerCallback = std::function<void(float dt)>;

class Scheduler {
 public:
  static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

  Scheduler();
  ~Scheduler();

  // A timer under (target, key): the first call after delay, then every interval seconds
  // (0 = every frame), repeat further calls (kRepeatForever: until unscheduled). dt is the time
  // since the previous call of this timer. A timer longer than a frame may fire several times in
  // one long frame so that it keeps its rhythm. keepAlive, when given, is retained while the
  // callback runs.
  void schedule(const void* target, const std::string& key, TimerCallback fn, float interval,
                unsigned repeat, float delay, bool paused, Ref* keepAlive = nullptr);
  void scheduleOnce(const void* target, const std::string& key, TimerCallback fn, float delay,
                    bool paused, Ref* keepAlive = nullptr);
  // Called every frame; lower priority runs first. An update that acts only when the ambient
  // clock crosses a multiple of *ambientInterval (when above 0) says so, for quietSeconds().
  void scheduleUpdate(const void* target, int priority, TimerCallback fn, bool paused,
                      Ref* keepAlive = nullptr, const float* ambientInterval = nullptr);

  void unschedule(const void* target, const std::string& key);
  void unscheduleUpdate(const void* target);
  void unscheduleAll(const void* target);
  // Everything (tests and shutdown).
  void clear();

  bool isScheduled(const void* target, const std::string& key) const;
  bool hasUpdate(const void* target) const;

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Runs one frame: updates by priority, then timers in the order they were made.
  void update(float dt);
  // How long (seconds of frame time) nothing scheduled will be called: 0 while a per-frame
  // update or timer runs, else the time to the next timer or ambient update (read from
  // ambient); infinity with nothing scheduled. Paused targets wait for ever. With pollEvery
  // above 0, per-frame callbacks count as polls that may wait that long.
  // busy, when given, is set to the first entry that wants the next frame (nothing if none).
  struct Busy {
    const void* target = nullptr;
    std::string key;  // "" for an update
  };
  double quietSeconds(const IntervalClock& ambient, double pollEvery = 0, Busy* busy = nullptr) const;

  // A count that grows with every change on screen: the scheduler notes whether a per-frame
  // callback (not an ambient one) changed it during the last update.
  void watchChanges(const uint64_t* count) { changes_ = count; }
  bool everyFrameChanged() const { return everyFrameChanged_; }

  // Stretches time for everything scheduled (1 = real time).
  void setTimeScale(float s) { timeScale_ = s; }
  float timeScale() const { return timeScale_; }

 private:
  struct Entry;
  void purge();
  std::vector<std::unique_ptr<Entry>> updates_;
  std::vector<std::unique_ptr<Entry>> timers_;
  std::unordered_set<const void*> paused_;
  int depth_ = 0;
  bool dirty_ = false;
  float timeScale_ = 1.f;
  const uint64_t* changes_ = nullptr;
  bool everyFrameChanged_ = false;
};

}  // namespace stage
