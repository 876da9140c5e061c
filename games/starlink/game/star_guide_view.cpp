/*
 * Replaces the tutorial's guidance on a layer: it clears the last step's nodes by name, sets the
 * message, then covers the unguided cells and starts the finger on an endless cycle. The returned
 * colour number is for the caller to hand to the board, because nothing here restricts touches.
 * The layer must already hold "Label_msg" and the "guide_finger" frames must be loaded, or the
 * message or the finger's animation is left out.
 */
#include "games/starlink/game/star_guide_view.h"

#include <string>
#include <vector>

#include "games/starlink/common/star_common.h"
#include "games/starlink/rules/star_tutorial.h"
#include "stage/actions.h"
#include "stage/label.h"
#include "stage/layer.h"
#include "stage/sprite.h"
#include "stage/ui/animation_cache.h"

using starlink::StarPos;

std::optional<int> ShowGuideStep(stage::Node* layer, const starlink::StarMap& map,
                                 const starlink::BoardGeometry& geo, int step) {
  for (int x = 0; x < map.n; ++x)
    for (int y = 0; y < map.n; ++y)
      layer->removeChildByName("gray_layer_" + std::to_string(x) + "_" + std::to_string(y));
  layer->removeChildByName("star_link_guide_finger");
  if (auto* msg = dynamic_cast<stage::Label*>(layer->childByName("Label_msg")))
    msg->setText(starlink::Text("star_link_guide_text_" + std::to_string(step)));
  const auto path = starlink::TutorialFingerPath(step);
  // A step without a path still gets its message, but no squares and no finger.
  if (path.empty()) return std::nullopt;
  // The solution grid numbers its colours from 1, so step 0 guides the cells that hold 1.
  const int guided = step + 1;
  for (int x = 0; x < map.n; ++x)
    for (int y = 0; y < map.n; ++y) {
      if (map.At(map.solution, x, y) == guided) continue;
      auto* gray = stage::LayerColor::create(stage::Color4B(0, 0, 0, 192), stage::Size(139, 139));
      gray->setName("gray_layer_" + std::to_string(x) + "_" + std::to_string(y));
      // 69.5 is half of 139, which centres the square on the cell: a centre at 200 puts its corner
      // at 130.5.
      gray->setPosition(static_cast<float>(geo.CentreX(x) - 69.5), static_cast<float>(geo.CentreY(y) - 69.5));
      layer->addChild(gray, 7);
    }
  auto at = [&](StarPos p) {
    return stage::Vec2(static_cast<float>(geo.CentreX(p.x) + 10), static_cast<float>(geo.CentreY(p.y) - 10));
  };
  auto* finger = stage::Sprite::create("starLinkGameSceneUI/fingerAnimation/guideFinger0001.png");
  finger->setName("star_link_guide_finger");
  finger->setAnchor(0.2f, 0.9f);
  finger->setPosition(at(path.front()));
  // The finger starts invisible and the cycle's first FadeIn brings it up.
  finger->setOpacity(0);
  layer->addChild(finger, 8);
  if (stage::Animation* frames = stage::AnimationCache::instance().get("guide_finger"))
    finger->runAction(stage::RepeatForever::create(stage::Animate::create(frames)));
  // Leg times of each step's path; the whole path repeats every 5 s.
  static const std::vector<float> kLegs[3] = {{1.4f}, {0.6f, 0.8f}, {0.45f, 0.8f, 1.65f}};
  // Place puts the finger back at the start, so each repeat begins there and not where the last
  // one ended.
  std::vector<stage::FiniteAction*> once = {stage::Place::create(at(path.front())), stage::FadeIn::create(0.3f)};
  // Leg i - 1 leads to point i, so a path needs one leg time fewer than it has points. A changed
  // path needs a matching row in kLegs.
  for (size_t i = 1; i < path.size(); ++i) once.push_back(stage::MoveTo::create(kLegs[step][i - 1], at(path[i])));
  once.push_back(stage::FadeOut::create(0.3f));
  once.push_back(stage::DelayTime::create(0.5f));
  std::vector<stage::FiniteAction*> cycle = once;
  // Counts the two fades and the rest, 1.1 s, before the legs are added. Step 0 gives 1.1 + 1.4 =
  // 2.5 s.
  float length = 0.3f + 0.3f + 0.5f;
  for (float leg : kLegs[step]) length += leg;
  if (step < 2) {
    // The second round is built from new actions because an action object keeps its own progress
    // and cannot stand twice in one sequence.
    std::vector<stage::FiniteAction*> again = {stage::Place::create(at(path.front())), stage::FadeIn::create(0.3f)};
    for (size_t i = 1; i < path.size(); ++i)
      again.push_back(stage::MoveTo::create(kLegs[step][i - 1], at(path[i])));
    again.push_back(stage::FadeOut::create(0.3f));
    again.push_back(stage::DelayTime::create(0.5f));
    cycle.insert(cycle.end(), again.begin(), again.end());
    length *= 2;
  }
  // Two rounds of 2.5 s fill the 5 s for steps 0 and 1; step 2 takes 1.1 + 2.9 = 4.0 s and waits
  // one second more.
  if (length < 5.0f) cycle.push_back(stage::DelayTime::create(5.0f - length));
  finger->runAction(stage::RepeatForever::create(stage::Sequence::create(cycle)));
  return guided;
}
