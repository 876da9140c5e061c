#pragma once
// Shows its children only where the stencil covers them, or, inverted, everywhere except there.
// The inverted form with a dark layer as child and shapes as stencil is the "dark mask with
// holes" that guides put over a screen to point at one button. The stencil is a node (sprites,
// draw nodes ...) in this node's units; it is never drawn itself. A stencil pixel counts when its
// alpha is above alphaThreshold (0..1; 0 means any coverage at all, partly covered pixels are
// blended when the threshold is 0).
#include "stage/node.h"

namespace stage {

class ClippingNode : public Node {
 public:
  static ClippingNode* create(Node* stencil = nullptr);
  bool init() override;
  bool init(Node* stencil);

  void setStencil(Node* stencil);
  Node* stencil() const { return stencil_.get(); }
  void setInverted(bool inverted);
  bool inverted() const { return inverted_; }
  void setAlphaThreshold(float t);
  float alphaThreshold() const { return threshold_; }

  void onEnter() override;
  void onExit() override;
  void visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity,
             Color3B parentColor) override;
  void describe(NodeDescription& out) const override;

  // Whether a world point falls where the children show (inside a hole of an inverted mask
  // gives false), so touch code can let taps through the holes.
  bool showsAt(Vec2 world) const;

  ~ClippingNode() override;

 private:
  RefPtr<Node> stencil_;
  bool inverted_ = false;
  float threshold_ = 0;
};

}  // namespace stage
