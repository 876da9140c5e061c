#pragma once
// The time stepped so far, frame by frame, and whether this frame crossed a multiple of an
// interval: everything stepped at one interval against one clock lands on the same frames.
namespace stage {

class IntervalClock {
 public:
  void advance(float dt) {
    before_ = now_;
    now_ += dt;
  }
  bool crossed(float interval) const;
  // How much further the clock must advance before crossed(interval) holds.
  double untilCrossing(float interval) const;
  double now() const { return now_; }

 private:
  double before_ = 0, now_ = 0;
};

}  // namespace stage
