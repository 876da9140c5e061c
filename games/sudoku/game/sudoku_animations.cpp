/*
 * Fills the engine's shared animation cache under fixed names and plays the cached animations by
 * name on short-lived sprites. A name that has not been loaded yet yields no sprite, so
 * LoadGameAnimations has to run before the first effect is played.
 */
#include "games/sudoku/game/sudoku_animations.h"

#include "stage/actions.h"
#include "stage/animation.h"
#include "stage/sprite.h"
#include "stage/sprite_frame.h"
#include "stage/ui/animation_cache.h"

namespace shudu {

void LoadAnimation(const std::string& folder, const std::string& prefix, int count,
                   const std::string& name, float delay) {
  stage::AnimationCache::instance().loadFrames(name, folder, prefix, count, delay);
}

stage::Animation* GetAnimation(const std::string& name) {
  return stage::AnimationCache::instance().get(name);
}

void LoadGameAnimations() {
  LoadAnimation("all/Ani_Check", "Ani_Check", 9, kAniCheck, 0.1f);
  LoadAnimation("all/Ani_Over", "Ani_Over", 9, kAniOver, 0.1f);
  LoadAnimation("all/Ani_Blind", "Ani_Blind", 8, kAniBlind, 0.08f);
}

stage::Node* PlayAnimationOnce(stage::Node* parent, const std::string& name, float x, float y,
                               float scale, int z) {
  stage::Animation* animation = GetAnimation(name);
  // The empty test guards front() below, which is undefined on an empty list.
  if (!parent || !animation || animation->frames().empty()) return nullptr;
  auto* sprite = stage::Sprite::createWithFrame(animation->frames().front().get());
  sprite->setAnchor(0.5f, 0.5f);
  sprite->setPosition(x, y);
  sprite->setScale(scale);
  sprite->setName(name);
  parent->addChild(sprite, z);
  // The sprite leaves its parent after the last frame, so a caller must not keep using the
  // returned pointer beyond that.
  sprite->runAction(stage::Sequence::create(
      {stage::Animate::create(animation), stage::RemoveSelf::create()}));
  return sprite;
}

}  // namespace shudu
