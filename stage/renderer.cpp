/*
 * Turns draw calls in design units into canvas pixel boxes and passes on to the paint methods only
 * those that can change the picture. drawTriangles and drawQuad take the same path: pixelBounds
 * computes the box, note records it for the open bounds level and tests it against the clip, then
 * the paint method runs. Clips and bounds are kept as stacks, so pushes and pops must pair up. A
 * list of live renderers lets a dying texture reach all of them.
 */
#include "stage/renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stage {

namespace {
std::vector<Renderer*>& live() {
  // Allocated once and never freed, so objects destroyed during program exit still find a valid
  // list.
  static auto* v = new std::vector<Renderer*>();
  return *v;
}
}  // namespace

Renderer::Renderer() { live().push_back(this); }

Renderer::~Renderer() { live().erase(std::remove(live().begin(), live().end(), this), live().end()); }

void Renderer::textureGone(Texture* texture) {
  // forgetTexture must not create or destroy a renderer, since that would change the list being
  // walked.
  for (Renderer* r : live()) r->forgetTexture(texture);
}

void Renderer::setClip(const PixelRect& clip) {
  clipped_ = true;
  clip_ = clip.intersect(PixelRect{0, 0, pixelWidth(), pixelHeight()});
}

void Renderer::pushClipRect(const Rect& rect) {
  clipStack_.emplace_back(clipped_, clip_);
  const double sx = double(pixelWidth()) / kDesignWidth, sy = double(pixelHeight()) / kDesignHeight;
  const double h = pixelHeight();
  // Pixel i is inside when its centre i + 0.5 is: i from ceil(edge - 0.5).
  auto first = [](double edge) { return int(std::clamp(std::ceil(edge - 0.5), -1e9, 1e9)); };
  // Pixel rows count downward, so maxY gives the top row. Right and bottom are exclusive: edges
  // 2.6 and 5.6 give 3 and 6, that is pixels 3 to 5, and rectangles sharing an edge share no
  // pixel.
  PixelRect r{first(rect.minX() * sx), first(h - rect.maxY() * sy), first(rect.maxX() * sx), first(h - rect.minY() * sy)};
  const PixelRect whole{0, 0, pixelWidth(), pixelHeight()};
  clip_ = r.intersect(clipped_ ? clip_ : whole);
  clipped_ = true;
}

void Renderer::popClip() {
  if (clipStack_.empty()) return;
  clipped_ = clipStack_.back().first;
  clip_ = clipStack_.back().second;
  clipStack_.pop_back();
}

void Renderer::beginBounds() { bounds_.emplace_back(); }

PixelRect Renderer::endBounds() {
  if (bounds_.empty()) return {};
  PixelRect r = bounds_.back();
  bounds_.pop_back();
  // The level is already popped, so the box lands in the enclosing one, or nowhere at the
  // outermost.
  addBounds(r);
  return r;
}

void Renderer::addBounds(const PixelRect& r) {
  if (!bounds_.empty()) bounds_.back() = bounds_.back().unite(r);
}

bool Renderer::note(const PixelRect& box) {
  // Recorded before the clip test, so a draw the clip rejects still counts in the bounds.
  if (records_) addBounds(box);
  return !clipped_ || box.intersects(clip_);
}

PixelRect Renderer::pixelBounds(const Vec2* points, int count, size_t stride) const {
  const double w = pixelWidth(), h = pixelHeight();
  const double sx = w / kDesignWidth, sy = h / kDesignHeight;
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  const auto* bytes = reinterpret_cast<const unsigned char*>(points);
  for (int i = 0; i < count; ++i) {
    const Vec2& p = *reinterpret_cast<const Vec2*>(bytes + size_t(i) * stride);
    double px = double(p.x) * sx, py = h - double(p.y) * sy;
    // A point at infinity or not a number (a scale of infinity): the shape is not drawn.
    if (!std::isfinite(px) || !std::isfinite(py)) return PixelRect{};
    x0 = std::min(x0, px), x1 = std::max(x1, px);
    y0 = std::min(y0, py), y1 = std::max(y1, py);
  }
  if (count <= 0) return {};
  // Rasterisers round to whole pixels in their own ways; one pixel of margin covers them all.
  auto clampTo = [](double v, double hi) { return int(std::clamp(v, 0.0, hi)); };
  // x from 10.3 to 20.2 gives 9 to 23, right edge exclusive. Clamping to the canvas collapses a
  // shape far outside it to an empty box.
  PixelRect r{clampTo(std::floor(x0) - 1, w), clampTo(std::floor(y0) - 1, h), clampTo(std::ceil(x1) + 2, w),
              clampTo(std::ceil(y1) + 2, h)};
  return r.empty() ? PixelRect{} : r;
}

void Renderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, RenderBlend blend) {
  if (vertexCount <= 0 || !vertices) return;
  PixelRect box = pixelBounds(&vertices[0].pos, vertexCount, sizeof(Vertex));
  // Empty bounds: off the picture, or a point that is not a number (a scale of infinity).
  if (!note(box) || box.empty()) return;
  paintTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], Rect uv, Color4B color, RenderBlend blend) {
  PixelRect box = pixelBounds(corners, 4, sizeof(Vec2));
  if (!note(box) || box.empty()) return;
  paintQuad(texture, corners, uv, color, blend);
}

void Renderer::paintQuad(Texture* texture, const Vec2 corners[4], Rect uv, Color4B color, RenderBlend blend) {
  // A negative uv width or height makes the far edge smaller than the near one, which mirrors the
  // picture. v1 goes to the bottom corners because v runs downward.
  float u0 = uv.minX(), v0 = uv.minY(), u1 = uv.minX() + uv.size.width,
        v1 = uv.minY() + uv.size.height;
  Vertex v[4] = {{corners[0], color, {u0, v1}},
                 {corners[1], color, {u1, v1}},
                 {corners[2], color, {u1, v0}},
                 {corners[3], color, {u0, v0}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  paintTriangles(texture, v, 4, idx, 6, blend);
}

}  // namespace stage
