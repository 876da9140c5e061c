#pragma once
// Frame animation: a list of sprite frames shown one after the other on a Sprite.
#include <string>
#include <vector>

#include "stage/actions.h"
#include "stage/sprite_frame.h"

namespace stage {

class Animation : public Ref {
 public:
  // delayPerFrame seconds each; loops times in a row (0 is treated as 1).
  static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                           unsigned loops = 1);
  // Frames by name from SpriteFrameCache; names that are not registered are skipped (logged).
  static Animation* createFromFrameNames(const std::vector<std::string>& names, float delayPerFrame,
                                         unsigned loops = 1);
  bool init(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops);

  void addFrame(SpriteFrame* frame);
  const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
  float delayPerFrame() const { return delay_; }
  unsigned loops() const { return loops_; }
  float duration() const { return delay_ * float(frames_.size()) * float(loops_); }
  // Put the sprite's original frame back when the animation ends.
  void setRestoreOriginalFrame(bool r) { restore_ = r; }
  bool restoreOriginalFrame() const { return restore_; }

 private:
  std::vector<RefPtr<SpriteFrame>> frames_;
  float delay_ = 0.1f;
  unsigned loops_ = 1;
  bool restore_ = false;
};

// Plays an Animation on a Sprite target (other nodes are left alone).
class Animate : public IntervalAction {
 public:
  static Animate* create(Animation* animation);
  bool init(Animation* animation);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Animate* clone() const override;
  Animate* reverse() const override;  // the frames backwards
  Animation* animation() const { return animation_.get(); }
  // Index of the frame shown last, -1 before the first.
  int currentFrame() const { return current_; }

 private:
  RefPtr<Animation> animation_;
  RefPtr<SpriteFrame> original_;
  int current_ = -1;
};

}  // namespace stage
