#pragma once
// Layers group a screen's content. A layer covers the design area, and its position is its
// lower-left corner, so a layer at (0, 0) fills the screen whatever its anchor; scaling and
// rotation still happen around the centre (a dialog that pops in grows from the middle).
#include "stage/node.h"

namespace stage {

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
  void describe(NodeDescription& out) const override;
};

// A layer filled with one colour; the colour's alpha becomes the layer's opacity.
class LayerColor : public Layer {
 public:
  static LayerColor* create(Color4B color);
  static LayerColor* create(Color4B color, Size size);
  bool init() override;
  bool init(Color4B color, Size size);

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;
};

}  // namespace stage
