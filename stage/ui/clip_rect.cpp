#include "stage/ui/clip_rect.h"

namespace stage {

void fillRect(Renderer& renderer, const Affine& world, Rect r, Color4B color) {
  if (color.a == 0 || r.size.width <= 0 || r.size.height <= 0) return;
  Vertex v[4] = {{world.apply({r.minX(), r.minY()}), color, {0, 0}},
                 {world.apply({r.maxX(), r.minY()}), color, {0, 0}},
                 {world.apply({r.maxX(), r.maxY()}), color, {0, 0}},
                 {world.apply({r.minX(), r.maxY()}), color, {0, 0}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  renderer.drawTriangles(nullptr, v, 4, idx, 6);
}

void visitClippedToRect(Renderer& renderer, const Affine& world, Size size,
                        const std::function<void()>& drawSubtree) {
  if (size.width <= 0 || size.height <= 0) return;
  if (world.b == 0 && world.c == 0) {
    // Upright (the usual case): the renderer's own clip does it, and what lies outside is
    // skipped instead of drawn and masked away.
    renderer.pushClipRect(world.applyToRect(Rect(0, 0, size.width, size.height)));
    drawSubtree();
    renderer.popClip();
    return;
  }
  renderer.beginClip();
  drawSubtree();
  renderer.beginClipStencil();
  fillRect(renderer, world, Rect(0, 0, size.width, size.height), Color4B(255, 255, 255, 255));
  renderer.endClip(false, 0);
}

}  // namespace stage
