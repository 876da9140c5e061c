/*
 * Works out the transform and tint for drawing a node inside a box, leaving the node's own
 * position and scale untouched.
 */
#include "stage/ui/picture_box.h"

namespace stage {

// Reads right to left: inner's centre to the origin, scale, then to outer's centre. A 50x50 inner
// at scale 2 in a 200x100 outer covers x 50 to 150 and y 0 to 100.
Affine centredIn(const Affine& world, Size outer, Size inner, float sx, float sy) {
  return world * Affine::translation(outer.width / 2, outer.height / 2) * Affine::scaling(sx, sy) *
         Affine::translation(-inner.width / 2, -inner.height / 2);
}

void drawCentredIn(Node* node, Renderer& renderer, const Affine& world, Size box, bool stretch,
                   float zoom, uint8_t opacity, Color3B color) {
  Size ps = node->size();
  // An empty node has nothing to draw and would divide by zero below.
  if (ps.width <= 0 || ps.height <= 0) return;
  float sx = stretch ? box.width / ps.width : 1.f;
  float sy = stretch ? box.height / ps.height : 1.f;
  node->draw(renderer, centredIn(world, box, ps, sx * zoom, sy * zoom), opacity, color);
}

// 255 leaves the other channel as it is; 128 with 128 gives 64.
Color3B multiplyColor(Color3B a, Color3B b) {
  return Color3B(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255));
}

}  // namespace stage
