#pragma once
// Plays the named animations of a keyframe animation file: one node per part of the file (a
// sprite for parts with a picture), hung on one another as the file says, moved every frame to
// the pose of the animation at that time. The node's position is the origin of the top parts.
// A file that cannot be read gives a node that draws nothing (the reader logs it once).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/data/keyframe_file.h"
#include "stage/node.h"

namespace stage {

class KeyframeNode : public Node {
 public:
  // Never nullptr: a damaged or missing file gives an empty node.
  static KeyframeNode* create(const std::string& file);
  bool init() override;
  bool init(const std::string& file);

  bool loaded() const { return file_ != nullptr; }
  const std::string& fileName() const { return fileName_; }
  // The name the file gives its set of parts and animations.
  std::string setName() const;
  std::vector<std::string> animationNames() const;
  bool hasAnimation(const std::string& name) const;

  // Starts the animation from its beginning. loop: -1 as the file says, 0 once, 1 for ever.
  // false (and nothing changes) when the file has no such animation.
  bool play(const std::string& animation, int loop = -1);
  // Stays in the pose reached.
  void stop();
  bool isPlaying() const { return playing_; }
  const std::string& currentAnimation() const { return current_; }
  float elapsed() const { return elapsed_; }
  void setSpeed(float speed) { speed_ = speed; }
  float speed() const { return speed_; }

  using FinishHandler = std::function<void(KeyframeNode* sender, const std::string& animation)>;
  // A one-shot animation reached its end.
  void setOnFinished(FinishHandler handler) { onFinished_ = std::move(handler); }

  // The node of a part (a Sprite when the part has a picture).
  Node* part(const std::string& name) const;

  void update(float dt) override;
  void describe(NodeDescription& out) const override;

 private:
  void applyPose();
  static std::shared_ptr<const KeyframeFile> fileFor(const std::string& name);

  std::shared_ptr<const KeyframeFile> file_;
  std::string fileName_;
  std::vector<RefPtr<Node>> parts_;
  const KeyframeAnimation* animation_ = nullptr;
  std::string current_;
  bool playing_ = false;
  bool loop_ = false;
  float elapsed_ = 0;
  float speed_ = 1;
  std::vector<PartPose> pose_;
  FinishHandler onFinished_;
};

}  // namespace stage
