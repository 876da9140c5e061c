#pragma once
// The concrete actions. Each is made by create(...) (autoreleased) and run with
// node->runAction(...). "To" actions head for an absolute value from wherever the node is when
// the action starts; "By" actions add a relative change and reverse to the opposite change.
#include <functional>
#include <initializer_list>
#include <vector>

#include "stage/action.h"
#include "stage/geometry.h"

namespace stage {

// --- movement, size, turning, look ---------------------------------------------------------------

class MoveTo : public IntervalAction {
 public:
  static MoveTo* create(float duration, Vec2 to);
  bool init(float duration, Vec2 to);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveTo* clone() const override;
  MoveTo* reverse() const override;  // a clone: there is no "back" for an absolute move
 protected:
  Vec2 from_, to_;
};

class MoveBy : public IntervalAction {
 public:
  static MoveBy* create(float duration, Vec2 delta);
  bool init(float duration, Vec2 delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;
  MoveBy* reverse() const override;
 protected:
  Vec2 delta_, start_, previous_;
};

class ScaleTo : public IntervalAction {
 public:
  static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
  static ScaleTo* create(float duration, float sx, float sy);
  bool init(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;
  ScaleTo* reverse() const override;
 protected:
  float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

// Multiplies the scale the node has at the start.
class ScaleBy : public IntervalAction {
 public:
  static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
  static ScaleBy* create(float duration, float sx, float sy);
  bool init(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;
 protected:
  float byX_ = 1, byY_ = 1, fromX_ = 1, fromY_ = 1;
};

class RotateTo : public IntervalAction {
 public:
  // Turns the short way round to the angle (degrees, clockwise).
  static RotateTo* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;
  RotateTo* reverse() const override;
 protected:
  float to_ = 0, from_ = 0, delta_ = 0;
};

class RotateBy : public IntervalAction {
 public:
  static RotateBy* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;
  RotateBy* reverse() const override;
 protected:
  float by_ = 0, from_ = 0;
};

class FadeTo : public IntervalAction {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;
  FadeTo* reverse() const override;
 protected:
  uint8_t from_ = 255, to_ = 255;
};

// To 255 / to 0; each reverses to the other.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;
};
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;
};

class TintTo : public IntervalAction {
 public:
  static TintTo* create(float duration, Color3B to);
  bool init(float duration, Color3B to);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override;
  TintTo* reverse() const override;
 protected:
  Color3B from_, to_;
};

class TintBy : public IntervalAction {
 public:
  static TintBy* create(float duration, int dr, int dg, int db);
  bool init(float duration, int dr, int dg, int db);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintBy* clone() const override;
  TintBy* reverse() const override;
 protected:
  int dr_ = 0, dg_ = 0, db_ = 0;
  Color3B from_;
};

// Shows and hides the node `times` times over the duration; restores visibility at the end.
class Blink : public IntervalAction {
 public:
  static Blink* create(float duration, int times);
  bool init(float duration, int times);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Blink* clone() const override;
  Blink* reverse() const override;
 protected:
  int times_ = 1;
  bool wasVisible_ = true;
};

// Waits; reverses to itself.
class DelayTime : public IntervalAction {
 public:
  static DelayTime* create(float duration);
  bool init(float duration);
  void update(float /*t*/) override {}
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
};

// --- instants --------------------------------------------------------------------------------------

class Show : public InstantAction {
 public:
  static Show* create();
  bool init() { return true; }
  Show* clone() const override;
  InstantAction* reverse() const override;  // Hide
 protected:
  void perform() override;
};

class Hide : public InstantAction {
 public:
  static Hide* create();
  bool init() { return true; }
  Hide* clone() const override;
  InstantAction* reverse() const override;  // Show
 protected:
  void perform() override;
};

class ToggleVisibility : public InstantAction {
 public:
  static ToggleVisibility* create();
  bool init() { return true; }
  ToggleVisibility* clone() const override;
  ToggleVisibility* reverse() const override;
 protected:
  void perform() override;
};

class Place : public InstantAction {
 public:
  static Place* create(Vec2 position);
  bool init(Vec2 position) { position_ = position; return true; }
  Place* clone() const override;
  Place* reverse() const override;
 protected:
  void perform() override;
  Vec2 position_;
};

// Removes the target from its parent (with cleanup). Safe at the end of a sequence the node runs.
class RemoveSelf : public InstantAction {
 public:
  static RemoveSelf* create();
  bool init() { return true; }
  RemoveSelf* clone() const override;
  RemoveSelf* reverse() const override;
 protected:
  void perform() override;
};

// Calls a function; the node version passes the target.
class CallFunc : public InstantAction {
 public:
  static CallFunc* create(std::function<void()> fn);
  static CallFunc* create(std::function<void(Node*)> fn);
  bool init(std::function<void()> fn);
  bool init(std::function<void(Node*)> fn);
  CallFunc* clone() const override;
  CallFunc* reverse() const override;
 protected:
  void perform() override;
  std::function<void()> fn_;
  std::function<void(Node*)> nodeFn_;
};

// --- composition ----------------------------------------------------------------------------------

// One after the other. Reverses to the reversed actions in the opposite order.
class Sequence : public IntervalAction {
 public:
  static Sequence* create(std::initializer_list<FiniteAction*> actions);
  static Sequence* create(const std::vector<FiniteAction*>& actions);
  bool init(const std::vector<FiniteAction*>& actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Sequence* clone() const override;
  Sequence* reverse() const override;
  ~Sequence() override;
 protected:
  std::vector<FiniteAction*> actions_;
  std::vector<float> starts_;  // start time of each action, seconds from the sequence's start
  int current_ = -1;
  bool currentDone_ = false;
};

// All at once; lasts as long as the longest.
class Spawn : public IntervalAction {
 public:
  static Spawn* create(std::initializer_list<FiniteAction*> actions);
  static Spawn* create(const std::vector<FiniteAction*>& actions);
  bool init(const std::vector<FiniteAction*>& actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Spawn* clone() const override;
  Spawn* reverse() const override;
  ~Spawn() override;
 protected:
  std::vector<FiniteAction*> actions_;
  std::vector<bool> finished_;
};

// The inner action `times` times in a row.
class Repeat : public IntervalAction {
 public:
  static Repeat* create(FiniteAction* action, unsigned times);
  bool init(FiniteAction* action, unsigned times);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  bool isDone() const override;
  Repeat* clone() const override;
  Repeat* reverse() const override;
  ~Repeat() override;
 protected:
  FiniteAction* inner_ = nullptr;
  unsigned times_ = 1;
  unsigned done_ = 0;
  float nextEnd_ = 0;
};

// The inner action again and again until stopped.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(IntervalAction* action);
  bool init(IntervalAction* action);
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return false; }
  void step(float dt) override;
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  ~RepeatForever() override;
 protected:
  IntervalAction* inner_ = nullptr;
};

}  // namespace stage
