/*
 * Builds a tree of nodes from a keyframe file and moves them along its animations. init() makes
 * one node per part and sets the rest pose; play() picks an animation and shows its start;
 * update() advances the clock, samples the pose at that time and writes it to the nodes through
 * applyPose(). parts_, pose_ and the file's part list share one index. Without a file the node
 * stays empty and play() returns false.
 */
#include "stage/ui/keyframe_node.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "stage/sprite.h"

namespace stage {

KeyframeNode* KeyframeNode::create(const std::string& file) {
  return makeAutoreleased<KeyframeNode>(file);
}

bool KeyframeNode::init() { return init(""); }

// Files are read once per run; a file that failed is not read (nor logged) again.
std::shared_ptr<const KeyframeFile> KeyframeNode::fileFor(const std::string& name) {
  // Nodes playing the same file share this one copy, which stays in memory until the program ends.
  static std::map<std::string, std::shared_ptr<const KeyframeFile>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto file = std::make_shared<KeyframeFile>();
  std::shared_ptr<const KeyframeFile> result;
  if (loadKeyframeFile(name, *file)) result = file;
  cache[name] = result;
  return result;
}

bool KeyframeNode::init(const std::string& file) {
  if (!Node::init()) return false;
  setAnchor(0, 0);
  fileName_ = file;
  if (file.empty()) return true;
  file_ = fileFor(file);
  if (!file_) return true;
  parts_.resize(file_->parts.size());
  for (size_t i = 0; i < file_->parts.size(); ++i) {
    const KeyframePart& p = file_->parts[i];
    Node* n = p.picture.empty() ? Node::create() : static_cast<Node*>(Sprite::create(p.picture));
    n->setName(p.name);
    n->setAnchor(p.anchorX, p.anchorY);
    parts_[i] = n;
    // The parent's node must exist already, so a part has to come after its parent in the file's
    // list.
    Node* parent = p.parent >= 0 ? parts_[size_t(p.parent)].get() : this;
    parent->addChild(n, p.z);
  }
  restPose(*file_, pose_);
  applyPose();
  return true;
}

std::string KeyframeNode::setName() const { return file_ ? file_->name : ""; }

std::vector<std::string> KeyframeNode::animationNames() const {
  std::vector<std::string> names;
  if (file_) {
    for (const KeyframeAnimation& a : file_->animations) names.push_back(a.name);
  }
  return names;
}

bool KeyframeNode::hasAnimation(const std::string& name) const {
  return file_ && file_->animation(name) != nullptr;
}

Node* KeyframeNode::part(const std::string& name) const {
  if (!file_) return nullptr;
  int i = file_->partIndex(name);
  return i < 0 ? nullptr : parts_[size_t(i)].get();
}

bool KeyframeNode::play(const std::string& name, int loop) {
  const KeyframeAnimation* a = file_ ? file_->animation(name) : nullptr;
  if (!a) return false;
  animation_ = a;
  current_ = name;
  loop_ = loop < 0 ? a->loop : loop > 0;
  elapsed_ = 0;
  playing_ = true;
  // Samples time 0 at once, so the first pose shows without waiting for update().
  samplePoseClamped(*file_, *a, 0, pose_);
  applyPose();
  scheduleUpdate();
  return true;
}

void KeyframeNode::stop() {
  playing_ = false;
  unscheduleUpdate();
}

void KeyframeNode::update(float dt) {
  if (!playing_ || !animation_) return;
  elapsed_ += dt * speed_;
  float duration = animation_->duration;
  bool finished = !loop_ && elapsed_ >= duration;
  float t = elapsed_;
  // With a duration of 2, an elapsed time of 5 gives 1. A duration of zero is kept out, as fmod by
  // zero yields no number.
  if (loop_ && duration > 0) t = std::fmod(elapsed_, duration);
  if (finished) t = duration;
  samplePoseClamped(*file_, *animation_, t, pose_);
  applyPose();
  if (finished) {
    // Stopping comes first, so a handler that calls play() is not stopped again afterwards.
    stop();
    if (onFinished_) {
      // The handler may drop the last other reference to this node or replace onFinished_, so both
      // are held for the call.
      RefPtr<KeyframeNode> keep(this);
      FinishHandler handler = onFinished_;
      handler(this, current_);
    }
  }
}

void KeyframeNode::applyPose() {
  for (size_t i = 0; i < parts_.size() && i < pose_.size(); ++i) {
    const PartPose& p = pose_[i];
    Node* n = parts_[i].get();
    // A part's position is measured from the anchor point of the part it hangs on.
    Vec2 origin;
    int parent = file_->parts[i].parent;
    if (parent >= 0) {
      const Node* pn = parts_[size_t(parent)].get();
      // A parent of 100 by 40 anchored at 0.5, 0.5 gives 50, 20; a pose of 10, -5 then lands at
      // 60, 15.
      origin = Vec2(pn->anchor().x * pn->size().width, pn->anchor().y * pn->size().height);
    }
    n->setPosition(origin + Vec2(p.x, p.y));
    n->setScale(p.scaleX, p.scaleY);
    n->setRotation(p.rotation);
    // Clamped before the cast, because a value such as 300 does not fit in uint8_t.
    n->setOpacity(uint8_t(std::lround(std::clamp(p.opacity, 0.f, 255.f))));
  }
}

void KeyframeNode::describe(NodeDescription& out) const {
  out.kind = "KeyframeNode";
  out.picture = fileName_;
  out.text = current_;
}

}  // namespace stage
