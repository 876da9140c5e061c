/*
 * Sets up nodes that default to the design area, and fills them with a plain colour in the case of
 * LayerColor, whose colour and alpha live in the node's own colour and opacity, so they tint and
 * fade like any other node.
 */
#include "stage/layer.h"

#include "stage/renderer.h"

namespace stage {

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
  setSize(Size(kDesignWidth, kDesignHeight));
  setAnchor(Vec2(0.5f, 0.5f));
  setAnchorIgnoredForPosition(true);
  return true;
}

void Layer::describe(NodeDescription& out) const { out.kind = "Layer"; }

LayerColor* LayerColor::create(Color4B color) {
  return create(color, Size(kDesignWidth, kDesignHeight));
}

LayerColor* LayerColor::create(Color4B color, Size size) {
  auto* l = new LayerColor();
  if (!l->init(color, size)) {
    delete l;
    return nullptr;
  }
  l->autorelease();
  return l;
}

bool LayerColor::init() { return init(Color4B(0, 0, 0, 0), Size(kDesignWidth, kDesignHeight)); }

bool LayerColor::init(Color4B color, Size size) {
  // Sets the centre anchor and the position rule; the design size it also sets is replaced on the
  // next line.
  Layer::init();
  setSize(size);
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  return true;
}

void LayerColor::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  if (opacity == 0 || size().width <= 0 || size().height <= 0) return;
  Vec2 c[4] = {world.apply({0, 0}), world.apply({size().width, 0}),
               world.apply({size().width, size().height}), world.apply({0, size().height})};
  // No texture is passed: the quad is filled with the colour alone.
  renderer.drawQuad(nullptr, c, Rect(0, 0, 1, 1), Color4B(color, opacity));
}

void LayerColor::describe(NodeDescription& out) const { out.kind = "LayerColor"; }

}  // namespace stage
