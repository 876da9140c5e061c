/*
 * Turns the progress of an interval action into the frame a Sprite shows. An Animation holds the
 * frames, the delay and the loop count, and Animate takes its duration from them. Starting an
 * Animate records the sprite's current frame, each update picks a slot from the fraction t, and
 * stopping may put the recorded frame back. Targets that are not Sprites pass through all of this
 * unchanged.
 */
#include "stage/animation.h"

#include <algorithm>

#include "stage/sprite.h"
#include "util/log.h"

namespace stage {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                             unsigned loops) {
  auto* a = new Animation();
  a->init(frames, delayPerFrame, loops);
  a->autorelease();
  return a;
}

// A skipped name shortens the animation instead of leaving a gap: four names at 0.1 s with one
// unregistered play for 0.3 s.
Animation* Animation::createFromFrameNames(const std::vector<std::string>& names,
                                           float delayPerFrame, unsigned loops) {
  std::vector<SpriteFrame*> frames;
  for (auto& n : names) {
    if (SpriteFrame* f = SpriteFrameCache::instance().get(n))
      frames.push_back(f);
    else
      TLOGE("stage", "animation frame not registered: %s", n.c_str());
  }
  return create(frames, delayPerFrame, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
  for (auto* f : frames)
    if (f) frames_.emplace_back(f);
  delay_ = std::max(0.f, delayPerFrame);
  loops_ = std::max(1u, loops);
  return true;
}

void Animation::addFrame(SpriteFrame* frame) {
  if (frame) frames_.emplace_back(frame);
}

Animate* Animate::create(Animation* animation) {
  auto* a = new Animate();
  a->init(animation);
  a->autorelease();
  return a;
}

bool Animate::init(Animation* animation) {
  // The duration is read once, here. Frames added to the animation afterwards get slots in
  // update() but do not lengthen this action.
  animation_ = animation;
  return initInterval(animation ? animation->duration() : 0);
}

void Animate::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // -1 matches no index, so the first update always sets a frame, even when a run starts again.
  current_ = -1;
  auto* s = dynamic_cast<Sprite*>(target);
  original_ = s ? s->frame() : nullptr;
}

void Animate::stop() {
  if (auto* s = dynamic_cast<Sprite*>(target_))
    if (animation_ && animation_->restoreOriginalFrame() && original_) s->setFrame(original_.get());
  IntervalAction::stop();
}

void Animate::update(float t) {
  auto* s = dynamic_cast<Sprite*>(target_);
  if (!s || !animation_ || animation_->frames().empty()) return;
  // Loops are laid end to end as equal slots. With 4 frames and 2 loops there are 8 slots: t = 0.6
  // gives slot 4, which is frame 0 of the second loop, and t = 1 is held at slot 7, frame 3.
  size_t n = animation_->frames().size();
  size_t total = n * animation_->loops();
  // The frame whose slot contains t (the last one at the very end).
  size_t k = std::min(total - 1, size_t(t * float(total)));
  int idx = int(k % n);
  if (idx != current_) {
    current_ = idx;
    s->setFrame(animation_->frames()[size_t(idx)].get());
  }
}

Animate* Animate::clone() const { return create(animation_.get()); }

Animate* Animate::reverse() const {
  if (!animation_) return create(nullptr);
  std::vector<SpriteFrame*> rev;
  for (auto it = animation_->frames().rbegin(); it != animation_->frames().rend(); ++it)
    rev.push_back(it->get());
  Animation* a = Animation::create(rev, animation_->delayPerFrame(), animation_->loops());
  // create() has no parameter for this flag, so it is carried over separately.
  a->setRestoreOriginalFrame(animation_->restoreOriginalFrame());
  return create(a);
}

}  // namespace stage
