/*
 * Plays short effects by adding a sprite or a digit label to a parent node and running an action
 * sequence on it. The sequence ends in RemoveSelf, so callers hold no pointer and have nothing to
 * remove. Frame effects go through PlayFrames, which gets its animation from FramesOf. Within one
 * parent the child depths fix what covers what: sparkle 5, flower 59, gain 60, combo word 61.
 */
#include "games/blocks/scene/board_effects.h"

#include "games/blocks/rules/mode_record.h"
#include "stage/actions.h"
#include "stage/animation.h"
#include "stage/char_map_label.h"
#include "stage/sprite.h"
#include "stage/sprite_frame.h"

namespace freeblock {

namespace {
// Ten sparkle frames take about 0.23 seconds; the fourteen flower frames at the next delay take
// about 0.8.
constexpr float kSparkleFrame = 0.0227f;
constexpr float kFlowerFrame = 0.0572f;

// Pictures that yield no frame are left out, which shortens the animation. Null if none is left or
// the animation cannot be made.
stage::Animate* FramesOf(const std::vector<std::string>& names, float delay) {
  std::vector<stage::SpriteFrame*> frames;
  for (const std::string& name : names)
    if (stage::SpriteFrame* f = stage::SpriteFrame::create(name)) frames.push_back(f);
  if (frames.empty()) return nullptr;
  auto* animation = stage::Animation::create(frames, delay, 1);
  return animation ? stage::Animate::create(animation) : nullptr;
}

// With no frames to play, a delay of the same length stands in, so the sprite still stays its
// planned time and is then removed.
void PlayFrames(stage::Sprite* sprite, const std::vector<std::string>& names, float delay) {
  stage::Animate* frames = FramesOf(names, delay);
  if (frames)
    sprite->runAction(stage::Sequence::create({frames, stage::RemoveSelf::create()}));
  else
    sprite->runAction(stage::Sequence::create({stage::DelayTime::create(delay * float(names.size())),
                                               stage::RemoveSelf::create()}));
}

}  // namespace

void PlaySparkle(stage::Node* parent, Point at) {
  if (!parent) return;
  std::vector<std::string> names;
  for (char c = 'a'; c <= 'j'; ++c) names.push_back(std::string("cell/") + c + ".png");
  auto* sparkle = stage::Sprite::create(names.front());
  sparkle->setAnchor(0.5f, 0.5f);
  sparkle->setPosition(at.x, at.y);
  parent->addChild(sparkle, 5);
  PlayFrames(sparkle, names, kSparkleFrame);
}

void PlayFloatingGain(stage::Node* parent, Point at, int gain) {
  auto* number = stage::CharMapLabel::create(std::to_string(gain), "common/number2.png", 24, 34, '0');
  number->setAnchor(0.5f, 0.5f);
  number->setPosition(at.x, at.y);
  number->setName("FloatingGain");
  parent->addChild(number, 60);
  // Three stages, 0.6 seconds in all: grow to double size while rising, drift up, then shrink and
  // fade. The moves add up to 45 right and 140 up.
  number->runAction(stage::Sequence::create(
      {stage::Spawn::create({stage::ScaleTo::create(0.3f, 2.f), stage::MoveBy::create(0.3f, stage::Vec2(30, 80))}),
       stage::MoveBy::create(0.2f, stage::Vec2(0, 20)),
       stage::Spawn::create({stage::ScaleTo::create(0.1f, 0.8f), stage::MoveBy::create(0.1f, stage::Vec2(15, 40)),
                             stage::FadeOut::create(0.1f)}),
       stage::RemoveSelf::create()}));
}

void PlayCombo(stage::Node* parent, Point at, int lines) {
  const char* word = ComboPicture(lines);
  // A line count without a word gets no flower either.
  if (!word) return;
  auto* combo = stage::Sprite::create(word);
  combo->setAnchor(0.5f, 0.5f);
  combo->setPosition(at.x, at.y);
  combo->setScale(0.4f);
  combo->setName("Combo");
  parent->addChild(combo, 61);
  std::vector<std::string> names;
  // The sprite already shows flower1, so the animation goes on from 2.
  for (int n = 2; n <= 15; ++n) names.push_back("cell/flower" + std::to_string(n) + ".png");
  auto* flower = stage::Sprite::create("cell/flower1.png");
  flower->setAnchor(0.5f, 0.5f);
  flower->setPosition(at.x, at.y);
  parent->addChild(flower, 59);
  PlayFrames(flower, names, kFlowerFrame);
  combo->runAction(stage::Sequence::create({stage::ScaleTo::create(0.2f, 1.1f), stage::ScaleTo::create(0.1f, 1.f),
                                            stage::DelayTime::create(0.5f), stage::FadeOut::create(0.2f),
                                            stage::RemoveSelf::create()}));
}

std::string PropFramePicture(bool add, int k) {
  return std::string("cell/") + (add ? "add" : "del") + std::to_string(k) + ".png";
}

}  // namespace freeblock
