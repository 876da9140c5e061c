#include "stage/renderer.h"

#include <algorithm>
#include <vector>

namespace stage {

namespace {
std::vector<Renderer*>& live() {
  static auto* v = new std::vector<Renderer*>();
  return *v;
}
}  // namespace

Renderer::Renderer() { live().push_back(this); }

Renderer::~Renderer() { live().erase(std::remove(live().begin(), live().end(), this), live().end()); }

void Renderer::textureGone(Texture* texture) {
  for (Renderer* r : live()) r->forgetTexture(texture);
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], Rect uv, Color4B color,
                        RenderBlend blend) {
  float u0 = uv.minX(), v0 = uv.minY(), u1 = uv.minX() + uv.size.width,
        v1 = uv.minY() + uv.size.height;
  Vertex v[4] = {{corners[0], color, {u0, v1}},
                 {corners[1], color, {u1, v1}},
                 {corners[2], color, {u1, v0}},
                 {corners[3], color, {u0, v0}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  drawTriangles(texture, v, 4, idx, 6, blend);
}

}  // namespace stage
