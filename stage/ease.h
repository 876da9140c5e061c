#pragma once
// Easing: wraps an interval action and bends its progress curve. One class with a curve kind
// keeps the set small; param is the rate of the power curves (default 2) or the period of the
// elastic ones (default 0.3) and is ignored by the others.
#include "stage/action.h"

namespace stage {

enum class Easing {
  Linear,
  In, Out, InOut,                       // power curves t^rate
  ElasticIn, ElasticOut, ElasticInOut,  // overshooting spring, param = period
  BackIn, BackOut, BackInOut,           // pulls back a little before / after
  BounceIn, BounceOut, BounceInOut,     // bounces like a dropped ball
  SineIn, SineOut, SineInOut,
};

// The curve itself, t in 0..1 (exposed for tests and for code that eases its own values).
float easeValue(Easing curve, float t, float param = 0);

class Ease : public IntervalAction {
 public:
  static Ease* create(IntervalAction* inner, Easing curve, float param = 0);
  bool init(IntervalAction* inner, Easing curve, float param);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  // The reversed inner action with the mirrored curve (In <-> Out).
  Ease* reverse() const override;
  Ease* clone() const override;
  ~Ease() override;
  Easing curve() const { return curve_; }

 protected:
  IntervalAction* inner_ = nullptr;
  Easing curve_ = Easing::Linear;
  float param_ = 0;
};

}  // namespace stage
