#pragma once
// The base of every action. An action changes its target over time; a node runs it through
// runAction, and the action manager steps it once per frame while the node is running.
//
// Interval actions map elapsed time to progress t in 0..1 and call update(t); instant actions do
// their work once. clone() makes a fresh copy that can run on another node; reverse() makes the
// action that undoes this one (MoveBy(+d) -> MoveBy(-d)); for actions without a meaningful
// reverse it returns a clone.
#include "stage/ref.h"

namespace stage {

class Node;

class Action : public Ref {
 public:
  static constexpr int kNoTag = -1;

  virtual void startWithTarget(Node* target);
  // Called once when the action is removed from its target (done or stopped).
  virtual void stop();
  virtual bool isDone() const = 0;
  // One frame of dt seconds.
  virtual void step(float dt) = 0;
  // Progress 0..1 (instant actions ignore it).
  virtual void update(float /*t*/) {}

  virtual Action* clone() const = 0;
  virtual Action* reverse() const = 0;

  Node* target() const { return target_; }
  // The node the action was first started on; survives stop().
  Node* originalTarget() const { return originalTarget_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = kNoTag;
};

// An action with a known duration (instant ones have 0).
class FiniteAction : public Action {
 public:
  float duration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }
  FiniteAction* clone() const override = 0;
  FiniteAction* reverse() const override = 0;

 protected:
  float duration_ = 0;
};

class IntervalAction : public FiniteAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override;
  void step(float dt) override;
  float elapsed() const { return elapsed_; }
  IntervalAction* clone() const override = 0;
  IntervalAction* reverse() const override = 0;

 protected:
  bool initInterval(float duration);
  float elapsed_ = 0;
};

class InstantAction : public FiniteAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override { return done_; }
  void step(float dt) override;
  // The instant's work; update(1) calls it.
  void update(float t) override;
  InstantAction* clone() const override = 0;
  InstantAction* reverse() const override = 0;

 protected:
  virtual void perform() = 0;
  bool done_ = false;
};

}  // namespace stage
