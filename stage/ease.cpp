/*
 * Bends the progress of an interval action: easeValue maps time to eased progress, and Ease feeds
 * the result to the action it wraps. Ease holds a reference to that inner action from init until
 * its destructor, and passes start, update and stop on to it. The inner action must have been
 * started through startWithTarget before updates reach it. Curves may leave the range 0 to 1 on
 * the way, so the inner action has to cope with such values.
 */
#include "stage/ease.h"

#include <cmath>

#include "stage/geometry.h"

namespace stage {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four pieces of one parabola, each shifted so that neighbours meet at 1, the floor. The dips
// between them reach 0.75, 0.9375 and 0.984375, so every bounce is a quarter as high as the last.
float bounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float elastic(float t, float period, bool in) {
  // The ends are pinned because the formula misses them slightly: with period 0.3 the out curve
  // would finish at about 1.0005.
  if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
  float s = period / 4;
  if (in) {
    t -= 1;
    return -powOf(2.f, 10 * t) * sinOf((t - s) * 2 * kPi / period);
  }
  return powOf(2.f, -10 * t) * sinOf((t - s) * 2 * kPi / period) + 1;
}

// Playing an eased action backwards needs the curve 1 - f(1 - t), which swaps In and Out. Linear
// and the InOut curves are their own mirror, so they fall to the default.
Easing mirrored(Easing c) {
  switch (c) {
    case Easing::In: return Easing::Out;
    case Easing::Out: return Easing::In;
    case Easing::ElasticIn: return Easing::ElasticOut;
    case Easing::ElasticOut: return Easing::ElasticIn;
    case Easing::BackIn: return Easing::BackOut;
    case Easing::BackOut: return Easing::BackIn;
    case Easing::BounceIn: return Easing::BounceOut;
    case Easing::BounceOut: return Easing::BounceIn;
    case Easing::SineIn: return Easing::SineOut;
    case Easing::SineOut: return Easing::SineIn;
    default: return c;
  }
}
}  // namespace

float easeValue(Easing curve, float t, float param) {
  // Zero or a negative param means the default, which also keeps the division by period in elastic
  // away from zero.
  float rate = param > 0 ? param : 2.f;
  float period = param > 0 ? param : 0.3f;
  switch (curve) {
    case Easing::Linear: return t;
    case Easing::In: return powOf(t, rate);
    case Easing::Out: return 1 - powOf(1 - t, rate);
    case Easing::InOut:
      return t < 0.5f ? 0.5f * powOf(2 * t, rate) : 1 - 0.5f * powOf(2 * (1 - t), rate);
    case Easing::ElasticIn: return elastic(t, period, true);
    case Easing::ElasticOut: return elastic(t, period, false);
    case Easing::ElasticInOut:
      if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
      return t < 0.5f ? 0.5f * elastic(2 * t, period, true)
                      : 0.5f * elastic(2 * t - 1, period, false) + 0.5f;
    // Dips below 0 first: t = 0.5 gives about -0.088. BackOut rises above 1 by the same amount.
    case Easing::BackIn: return t * t * ((kBack + 1) * t - kBack);
    case Easing::BackOut: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Easing::BackInOut: {
      // u runs from 0 to 2. Each half is a back curve at half height, and the two meet at 0.5 when
      // u is 1.
      float s = kBack * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Easing::BounceIn: return 1 - bounceOut(1 - t);
    case Easing::BounceOut: return bounceOut(t);
    case Easing::BounceInOut:
      return t < 0.5f ? 0.5f * (1 - bounceOut(1 - 2 * t)) : 0.5f * bounceOut(2 * t - 1) + 0.5f;
    case Easing::SineIn: return 1 - cosOf(t * kPi / 2);
    case Easing::SineOut: return sinOf(t * kPi / 2);
    case Easing::SineInOut: return -0.5f * (cosOf(kPi * t) - 1);
  }
  return t;
}

Ease* Ease::create(IntervalAction* inner, Easing curve, float param) {
  auto* e = new Ease();
  e->init(inner, curve, param);
  e->autorelease();
  return e;
}

bool Ease::init(IntervalAction* inner, Easing curve, float param) {
  // Ease takes its own reference, released in the destructor. Its duration is the inner action's,
  // or 0 without one.
  if (inner) inner->retain();
  inner_ = inner;
  curve_ = curve;
  param_ = param;
  return initInterval(inner ? inner->duration() : 0);
}

Ease::~Ease() {
  if (inner_) inner_->release();
}

void Ease::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void Ease::stop() {
  // target_ is tested before the base class stops, so an Ease without a target does not stop its
  // inner action.
  if (inner_ && target_) inner_->stop();
  IntervalAction::stop();
}

void Ease::update(float t) {
  // From t = 1 on the inner action gets exactly 1, so rounding in a curve cannot leave it short of
  // its end.
  if (inner_ && target_) inner_->update(t >= 1 ? 1.f : easeValue(curve_, t, param_));
}

Ease* Ease::reverse() const {
  return create(inner_ ? inner_->reverse() : nullptr, mirrored(curve_), param_);
}

// The inner action is cloned too, so the two copies do not share one running action.
Ease* Ease::clone() const { return create(inner_ ? inner_->clone() : nullptr, curve_, param_); }

}  // namespace stage
