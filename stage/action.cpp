#include "stage/action.h"

#include <algorithm>

#include "stage/node.h"

namespace stage {

void Action::startWithTarget(Node* target) {
  target_ = target;
  if (!originalTarget_) originalTarget_ = target;
}

// Composite actions check target() after each step of a child: a callback may have stopped
// the whole action, which clears the target.
void Action::stop() { target_ = nullptr; }

bool IntervalAction::initInterval(float duration) {
  duration_ = std::max(0.f, duration);
  return true;
}

void IntervalAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

// Frame times summed in floats fall a hair short of round durations; a tenth of a millisecond
// counts as arrived, so a one-second action at 60 frames a second ends on frame 60, not 61.
constexpr float kArrived = 1e-4f;

bool IntervalAction::isDone() const { return elapsed_ + kArrived >= duration_; }

void IntervalAction::step(float dt) {
  elapsed_ += dt;
  float t = duration_ > 0 && elapsed_ + kArrived < duration_ ? elapsed_ / duration_ : 1.f;
  update(t);
}

void InstantAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void InstantAction::step(float) { update(1); }

void InstantAction::update(float) {
  if (done_) return;
  done_ = true;
  if (target_) perform();
}

}  // namespace stage
