/*
 * Changes node properties over time and combines such changes into larger actions. A simple action
 * reads its starting value from the node in startWithTarget, and update(t) then works out the
 * value for progress t from it. Sequence, Spawn, Repeat and RepeatForever own their children by
 * retaining them and drive them through the same cycle of start, update and stop. stop() clears
 * target_, and since a child's callback may stop the whole tree, the composites look at target_
 * again after running a child.
 */
#include "stage/actions.h"

#include <algorithm>
#include <cmath>

#include "stage/node.h"

namespace stage {

namespace {
// Creates, initialises and autoreleases an action. Whoever keeps the result must retain it, as the
// composites do with their children; init's answer is not looked at.
template <class T, class... A>
T* make(A&&... args) {
  T* a = new T();
  a->init(std::forward<A>(args)...);
  a->autorelease();
  return a;
}
float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Rounds first and clamps second, so 127.5 becomes 128 and an overshoot such as 300 becomes 255
// instead of wrapping round.
uint8_t clampByte(float v) { return uint8_t(std::clamp(std::lround(v), 0l, 255l)); }
}  // namespace

// --- MoveTo / MoveBy ---------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, Vec2 to) { return make<MoveTo>(duration, to); }
bool MoveTo::init(float duration, Vec2 to) {
  to_ = to;
  return initInterval(duration);
}
void MoveTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // Read at the start and not at creation, so inside a sequence the move begins where the previous
  // step left the node.
  from_ = target->position();
}
void MoveTo::update(float t) {
  if (target_) target_->setPosition(Vec2(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)));
}
MoveTo* MoveTo::clone() const { return create(duration_, to_); }
MoveTo* MoveTo::reverse() const { return clone(); }

MoveBy* MoveBy::create(float duration, Vec2 delta) { return make<MoveBy>(duration, delta); }
bool MoveBy::init(float duration, Vec2 delta) {
  delta_ = delta;
  return initInterval(duration);
}
void MoveBy::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  start_ = previous_ = target->position();
}
void MoveBy::update(float t) {
  if (!target_) return;
  // Follow moves made by others meanwhile, so two moves on one node add up.
  Vec2 now = target_->position();
  // Shifts the base by whatever others moved the node since the last update. With start 0 and
  // delta 100, t = 0.5 puts the node at 50; if another action then moves it to 60, the base
  // becomes 10 and t = 0.6 gives 70.
  start_ = start_ + (now - previous_);
  Vec2 p = start_ + delta_ * t;
  target_->setPosition(p);
  previous_ = p;
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, Vec2(-delta_.x, -delta_.y)); }

// --- ScaleTo / ScaleBy --------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return make<ScaleTo>(duration, sx, sy); }
bool ScaleTo::init(float duration, float sx, float sy) {
  toX_ = sx;
  toY_ = sy;
  return initInterval(duration);
}
void ScaleTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  fromX_ = target->scaleX();
  fromY_ = target->scaleY();
}
void ScaleTo::update(float t) {
  if (target_) target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}
ScaleTo* ScaleTo::clone() const { return create(duration_, toX_, toY_); }
ScaleTo* ScaleTo::reverse() const { return clone(); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return make<ScaleBy>(duration, sx, sy); }
bool ScaleBy::init(float duration, float sx, float sy) {
  byX_ = sx;
  byY_ = sy;
  return initInterval(duration);
}
void ScaleBy::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  fromX_ = target->scaleX();
  fromY_ = target->scaleY();
}
// The factor itself runs from 1 to the given one: a node at scale 2 scaled by 3 is at 2 * 2 = 4
// halfway and at 6 in the end.
void ScaleBy::update(float t) {
  if (target_) target_->setScale(fromX_ * lerp(1, byX_, t), fromY_ * lerp(1, byY_, t));
}
ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
ScaleBy* ScaleBy::reverse() const {
  // The reverse uses the reciprocal, so scaling by 2 is undone by 0.5. A factor of 0 has no
  // reciprocal and stays 0, which avoids the division.
  return create(duration_, byX_ != 0 ? 1 / byX_ : 0, byY_ != 0 ? 1 / byY_ : 0);
}

// --- RotateTo / RotateBy ------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) { return make<RotateTo>(duration, degrees); }
bool RotateTo::init(float duration, float degrees) {
  to_ = degrees;
  return initInterval(duration);
}
void RotateTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  from_ = target->rotation();
  // Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so the
  // node turns forward and ends at 370, the same angle as 10. A difference of exactly 180 keeps
  // its sign.
  float d = std::fmod(to_ - from_, 360.f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  delta_ = d;
}
void RotateTo::update(float t) {
  if (target_) target_->setRotation(from_ + delta_ * t);
}
RotateTo* RotateTo::clone() const { return create(duration_, to_); }
RotateTo* RotateTo::reverse() const { return clone(); }

RotateBy* RotateBy::create(float duration, float degrees) { return make<RotateBy>(duration, degrees); }
bool RotateBy::init(float duration, float degrees) {
  by_ = degrees;
  return initInterval(duration);
}
void RotateBy::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  from_ = target->rotation();
}
// Whole turns are kept, unlike in RotateTo: 720 degrees makes two full rounds. The angle is set
// from the starting one each time, so rotation changes made by others meanwhile are overwritten.
void RotateBy::update(float t) {
  if (target_) target_->setRotation(from_ + by_ * t);
}
RotateBy* RotateBy::clone() const { return create(duration_, by_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -by_); }

// --- fades and tints ----------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return make<FadeTo>(duration, opacity); }
bool FadeTo::init(float duration, uint8_t opacity) {
  to_ = opacity;
  return initInterval(duration);
}
void FadeTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  from_ = target->opacity();
}
void FadeTo::update(float t) {
  if (target_) target_->setOpacity(clampByte(lerp(from_, to_, t)));
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }
FadeTo* FadeTo::reverse() const { return clone(); }

// A fade to 255 from the opacity the node has at the start, so a node that is already opaque shows
// no change; set its opacity to 0 first for a visible fade.
FadeIn* FadeIn::create(float duration) { return make<FadeIn>(duration, uint8_t(255)); }
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }
FadeOut* FadeOut::create(float duration) { return make<FadeOut>(duration, uint8_t(0)); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

TintTo* TintTo::create(float duration, Color3B to) { return make<TintTo>(duration, to); }
bool TintTo::init(float duration, Color3B to) {
  to_ = to;
  return initInterval(duration);
}
void TintTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  from_ = target->color();
}
void TintTo::update(float t) {
  if (target_)
    target_->setColor(Color3B(clampByte(lerp(from_.r, to_.r, t)), clampByte(lerp(from_.g, to_.g, t)),
                              clampByte(lerp(from_.b, to_.b, t))));
}
TintTo* TintTo::clone() const { return create(duration_, to_); }
TintTo* TintTo::reverse() const { return clone(); }

TintBy* TintBy::create(float duration, int dr, int dg, int db) { return make<TintBy>(duration, dr, dg, db); }
bool TintBy::init(float duration, int dr, int dg, int db) {
  dr_ = dr;
  dg_ = dg;
  db_ = db;
  return initInterval(duration);
}
void TintBy::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  from_ = target->color();
}
// Works from the starting colour each time, so clamping in one frame does not add up over the next
// ones. A red of 200 with dr_ 100 reaches 250 at t = 0.5 and stays at 255 from t = 0.55 on.
void TintBy::update(float t) {
  if (target_)
    target_->setColor(Color3B(clampByte(from_.r + dr_ * t), clampByte(from_.g + dg_ * t),
                              clampByte(from_.b + db_ * t)));
}
TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
TintBy* TintBy::reverse() const { return create(duration_, -dr_, -dg_, -db_); }

// --- Blink / DelayTime --------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) { return make<Blink>(duration, times); }
bool Blink::init(float duration, int times) {
  // At least one blink, because update divides by this count.
  times_ = std::max(1, times);
  return initInterval(duration);
}
void Blink::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  wasVisible_ = target->isVisible();
}
// Each blink takes an equal slice of the progress, hidden in its first half and shown in its
// second. With two blinks a slice is 0.5, so t = 0.2 hides the node and t = 0.3 shows it. The end
// is left to stop(), which restores the original visibility.
void Blink::update(float t) {
  if (!target_ || t >= 1) return;
  float slice = 1.f / float(times_);
  float m = std::fmod(t, slice);
  target_->setVisible(m > slice / 2);
}
// Also runs when the blink is cut short, so the node is not left hidden by it. The visibility must
// be restored before the base call, which clears target_.
void Blink::stop() {
  if (target_) target_->setVisible(wasVisible_);
  IntervalAction::stop();
}
Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return clone(); }

DelayTime* DelayTime::create(float duration) { return make<DelayTime>(duration); }
bool DelayTime::init(float duration) { return initInterval(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return clone(); }

// --- instants -----------------------------------------------------------------------------------

Show* Show::create() { return make<Show>(); }
Show* Show::clone() const { return create(); }
InstantAction* Show::reverse() const { return Hide::create(); }
// No null check is needed in the perform methods: InstantAction::update calls them only while
// there is a target.
void Show::perform() { target_->setVisible(true); }

Hide* Hide::create() { return make<Hide>(); }
Hide* Hide::clone() const { return create(); }
InstantAction* Hide::reverse() const { return Show::create(); }
void Hide::perform() { target_->setVisible(false); }

ToggleVisibility* ToggleVisibility::create() { return make<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::perform() { target_->setVisible(!target_->isVisible()); }

Place* Place::create(Vec2 position) { return make<Place>(position); }
Place* Place::clone() const { return create(position_); }
Place* Place::reverse() const { return clone(); }
void Place::perform() { target_->setPosition(position_); }

RemoveSelf* RemoveSelf::create() { return make<RemoveSelf>(); }
RemoveSelf* RemoveSelf::clone() const { return create(); }
RemoveSelf* RemoveSelf::reverse() const { return clone(); }
// Removing the node may stop the action this one belongs to, which is one reason why the
// composites check target_ after each child.
void RemoveSelf::perform() { target_->removeFromParent(true); }

CallFunc* CallFunc::create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }
CallFunc* CallFunc::create(std::function<void(Node*)> fn) { return make<CallFunc>(std::move(fn)); }
bool CallFunc::init(std::function<void()> fn) {
  fn_ = std::move(fn);
  return true;
}
bool CallFunc::init(std::function<void(Node*)> fn) {
  nodeFn_ = std::move(fn);
  return true;
}
// Copies both function slots directly, since either form of create may have made this action. The
// copies share whatever the captured pointers refer to.
CallFunc* CallFunc::clone() const {
  auto* c = new CallFunc();
  c->fn_ = fn_;
  c->nodeFn_ = nodeFn_;
  c->autorelease();
  return c;
}
CallFunc* CallFunc::reverse() const { return clone(); }
// The form without a node is tried first. An empty function in both slots makes the action do
// nothing.
void CallFunc::perform() {
  // Copy first: the call may stop and free this action.
  if (fn_) {
    auto f = fn_;
    f();
  } else if (nodeFn_) {
    auto f = nodeFn_;
    f(target_);
  }
}

// --- Sequence -----------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteAction*> actions) {
  return create(std::vector<FiniteAction*>(actions));
}
Sequence* Sequence::create(const std::vector<FiniteAction*>& actions) {
  return make<Sequence>(actions);
}
// Records when each child begins: durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3.
// Null entries are skipped in both lists, so the same index always means the same child. Changing
// a child's duration afterwards does not move the recorded starts.
bool Sequence::init(const std::vector<FiniteAction*>& actions) {
  float t = 0;
  for (FiniteAction* a : actions) {
    if (!a) continue;
    a->retain();
    actions_.push_back(a);
    starts_.push_back(t);
    t += a->duration();
  }
  return initInterval(t);
}
Sequence::~Sequence() {
  for (auto* a : actions_) a->release();
}
// No child is started here. Each one starts in update when its turn comes, so it reads the node as
// the previous child left it.
void Sequence::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  current_ = -1;
  currentDone_ = false;
}
void Sequence::stop() {
  // Only the child in progress needs stopping: earlier ones were stopped in update and later ones
  // were never started. The flag is set before the call so that a nested stop cannot stop the
  // child twice.
  if (current_ >= 0 && !currentDone_ && current_ < int(actions_.size())) {
    currentDone_ = true;
    actions_[current_]->stop();
  }
  IntervalAction::stop();
}
// Loops so that one long frame can finish several children in order without skipping any. With
// durations 1, 0 and 2, t = 0.5 means time 1.5: the first child is finished, the instant one runs,
// and the third is started and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
  if (actions_.empty()) return;
  float now = t * duration_;
  while (target_) {
    if (current_ < 0 || currentDone_) {
      if (current_ + 1 >= int(actions_.size())) return;
      ++current_;
      currentDone_ = false;
      actions_[current_]->startWithTarget(target_);
    }
    FiniteAction* a = actions_[current_];
    float start = starts_[current_], d = a->duration();
    bool last = current_ + 1 == int(actions_.size());
    // At t = 1 the last child ends whatever the time sum says, so the sequence cannot finish with
    // it still open.
    bool reached = (t >= 1 && last) || now >= start + d;
    // A child without duration goes straight to 1, which also avoids dividing by zero.
    float local = d > 0 ? std::clamp((now - start) / d, 0.f, 1.f) : 1.f;
    if (!reached) {
      a->update(local);
      return;
    }
    // Every finished child gets exactly 1, so its end value is reached even when no frame falls on
    // its end.
    a->update(1);
    if (!target_) return;  // the step stopped the whole sequence
    currentDone_ = true;
    a->stop();
    if (last) return;
  }
}
Sequence* Sequence::clone() const {
  std::vector<FiniteAction*> c;
  for (auto* a : actions_) c.push_back(a->clone());
  return create(c);
}
// Reverses the order as well as each child, because the last change must be undone first: move
// then fade out becomes fade in then move back.
Sequence* Sequence::reverse() const {
  std::vector<FiniteAction*> r;
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) r.push_back((*it)->reverse());
  return create(r);
}

// --- Spawn --------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteAction*> actions) {
  return create(std::vector<FiniteAction*>(actions));
}
Spawn* Spawn::create(const std::vector<FiniteAction*>& actions) { return make<Spawn>(actions); }
bool Spawn::init(const std::vector<FiniteAction*>& actions) {
  float d = 0;
  for (FiniteAction* a : actions) {
    if (!a) continue;
    a->retain();
    actions_.push_back(a);
    // The longest child sets the length, so durations 1 and 3 give 3.
    d = std::max(d, a->duration());
  }
  return initInterval(d);
}
Spawn::~Spawn() {
  for (auto* a : actions_) a->release();
}
void Spawn::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // Reset on each start, so a spawn inside a Repeat runs all its children again every round.
  finished_.assign(actions_.size(), false);
  for (auto* a : actions_) {
    a->startWithTarget(target);
    if (!target_) return;
  }
}
void Spawn::stop() {
  // Before the first start finished_ is empty, so the size check keeps stop() away from children
  // that were never started.
  for (size_t i = 0; i < actions_.size() && i < finished_.size(); ++i)
    if (!finished_[i]) {
      finished_[i] = true;
      actions_[i]->stop();
    }
  IntervalAction::stop();
}
// Converts the common progress into each child's own. With durations 1 and 3, t = 0.5 means time
// 1.5: the shorter child gets 1 and is stopped, the longer gets 0.5. Finished children are
// skipped, so they no longer write to the node.
void Spawn::update(float t) {
  float now = t * duration_;
  for (size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    FiniteAction* a = actions_[i];
    float local = a->duration() > 0 ? std::min(1.f, now / a->duration()) : 1.f;
    a->update(local);
    if (target_ && local >= 1) {
      finished_[i] = true;
      a->stop();
    }
  }
}
Spawn* Spawn::clone() const {
  std::vector<FiniteAction*> c;
  for (auto* a : actions_) c.push_back(a->clone());
  return create(c);
}
Spawn* Spawn::reverse() const {
  std::vector<FiniteAction*> r;
  for (auto* a : actions_) r.push_back(a->reverse());
  return create(r);
}

// --- Repeat / RepeatForever ---------------------------------------------------------------------

Repeat* Repeat::create(FiniteAction* action, unsigned times) { return make<Repeat>(action, times); }
// A null action gives a repeat of zero length that is done at once. A count of 0 is raised to 1.
bool Repeat::init(FiniteAction* action, unsigned times) {
  if (!action) return initInterval(0);
  action->retain();
  inner_ = action;
  times_ = std::max(1u, times);
  return initInterval(action->duration() * float(times_));
}
Repeat::~Repeat() {
  if (inner_) inner_->release();
}
void Repeat::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  done_ = 0;
  if (inner_) inner_->startWithTarget(target);
}
void Repeat::stop() {
  // After the final round done_ equals times_ and the inner action is already stopped, so this
  // reaches it only in the middle of a run.
  if (inner_ && done_ < times_) {
    done_ = times_;
    inner_->stop();
  }
  IntervalAction::stop();
}
// Counts finished rounds instead of elapsed time, so the action does not end before its last round
// has been completed.
bool Repeat::isDone() const { return !inner_ || done_ >= times_; }
void Repeat::update(float t) {
  if (!inner_) return;
  float d = inner_->duration();
  float now = t * duration_;
  // Completes every round that the time has passed. With a round of 1 second and three rounds, t =
  // 0.75 means time 2.25: two rounds are finished and the third then gets 0.25 below. An inner
  // action without duration runs all its rounds in the first update.
  while (target_ && done_ < times_ && (t >= 1 || d <= 0 || now >= float(done_ + 1) * d)) {
    inner_->update(1);
    if (!target_) return;
    inner_->stop();
    ++done_;
    // Starting again makes the inner action read the node afresh, so three rounds of a move by 10
    // add up to 30.
    if (done_ < times_) inner_->startWithTarget(target_);
  }
  if (target_ && done_ < times_ && d > 0) inner_->update(std::clamp((now - float(done_) * d) / d, 0.f, 1.f));
}
Repeat* Repeat::clone() const { return create(inner_ ? inner_->clone() : nullptr, times_); }
Repeat* Repeat::reverse() const { return create(inner_ ? inner_->reverse() : nullptr, times_); }

RepeatForever* RepeatForever::create(IntervalAction* action) { return make<RepeatForever>(action); }
bool RepeatForever::init(IntervalAction* action) {
  if (action) action->retain();
  inner_ = action;
  return true;
}
RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}
void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}
void RepeatForever::stop() {
  // target_ is null once stopped, so a second stop does not reach the inner action.
  if (inner_ && target_) inner_->stop();
  Action::stop();
}
// Passes real frame time to the inner action instead of a progress value, as an endless action has
// no total to measure against.
void RepeatForever::step(float dt) {
  if (!inner_ || !target_) return;
  inner_->step(dt);
  if (!target_ || !inner_->isDone()) return;
  // Carry the time past the end into the next round, so the rhythm does not drift.
  float over = inner_->elapsed() - inner_->duration();
  // The overrun has to be read before this restart, which sets the inner elapsed time back to 0.
  inner_->stop();
  inner_->startWithTarget(target_);
  // With a round of 0.5 seconds, an elapsed time of 0.52 starts the next round at 0.02. After a
  // very long frame only the remainder counts: at 1.3 the overrun is 0.8, so the new round starts
  // at 0.3 and the whole round between is not played.
  if (over > 0 && inner_->duration() > 0) inner_->step(std::fmod(over, inner_->duration()));
}
RepeatForever* RepeatForever::clone() const { return create(inner_ ? inner_->clone() : nullptr); }
RepeatForever* RepeatForever::reverse() const { return create(inner_ ? inner_->reverse() : nullptr); }

}  // namespace stage
