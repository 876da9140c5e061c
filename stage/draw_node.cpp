/*
 * Turns circles, polygons, rectangles and lines into plain triangle lists as they are added, and
 * keeps them with their colour in shapes_, in the node's own coordinates. Rectangles and lines go
 * through drawPolygon and its triangulation, while a circle builds its wedges directly. Edits that
 * alter the list end with changed(). Drawing leaves the list as it is: it transforms and tints the
 * points into one untextured batch.
 */
#include "stage/draw_node.h"

#include <algorithm>
#include <cmath>

#include "stage/renderer.h"

namespace stage {

namespace {
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Works for either winding. A point on an edge or corner counts as inside, because a zero is
// neither neg nor pos.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping: turns any simple polygon (either winding) into triangles.
std::vector<Vec2> triangulate(std::vector<Vec2> poly) {
  std::vector<Vec2> out;
  if (poly.size() < 3) return out;
  float area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The ear test below takes a positive cross as a convex corner, which holds only when the total
  // area is positive.
  if (area < 0) std::reverse(poly.begin(), poly.end());
  size_t guard = poly.size() * poly.size() + 8;
  while (poly.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < poly.size(); ++i) {
      size_t ip = (i + poly.size() - 1) % poly.size(), in = (i + 1) % poly.size();
      Vec2 a = poly[ip], b = poly[i], c = poly[in];
      if (cross(a, b, c) <= 0) continue;  // reflex corner
      bool empty = true;
      for (size_t j = 0; j < poly.size() && empty; ++j)
        if (j != ip && j != i && j != in && inTriangle(poly[j], a, b, c)) empty = false;
      if (!empty) continue;
      out.insert(out.end(), {a, b, c});
      // Later indices shift after the erase, so the scan starts over.
      poly.erase(poly.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: fall back to a fan of what is left
  }
  // Also the normal ending: a square loses one ear above and its last three points come out here,
  // six points in all.
  for (size_t i = 1; i + 1 < poly.size(); ++i) out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
  return out;
}
}  // namespace

DrawNode* DrawNode::create() { return makeAutoreleased<DrawNode>(); }

bool DrawNode::init() { return true; }

void DrawNode::drawCircle(Vec2 center, float radius, Color4B color, int segments) {
  // Also keeps the divisions below away from zero.
  segments = std::max(8, segments);
  Shape s;
  s.color = color;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * float(M_PI) * float(i) / float(segments);
    float a1 = 2 * float(M_PI) * float(i + 1) / float(segments);
    s.points.insert(s.points.end(),
                    {center, center + Vec2(cosOf(a0), sinOf(a0)) * radius,
                     center + Vec2(cosOf(a1), sinOf(a1)) * radius});
  }
  shapes_.push_back(std::move(s));
  changed();
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4B color) {
  Shape s;
  s.color = color;
  s.points = triangulate(points);
  if (s.points.empty()) return;
  shapes_.push_back(std::move(s));
  changed();
}

void DrawNode::drawRect(Vec2 from, Vec2 to, Color4B color) {
  drawPolygon({from, Vec2(to.x, from.y), to, Vec2(from.x, to.y)}, color);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, float width, Color4B color) {
  Vec2 d = to - from;
  float len = d.length();
  if (len <= 0) return;
  // Half the width, at right angles to the line: (0,0) to (10,0) with width 4 gives (0,2), so the
  // corners lie at y 2 and -2.
  Vec2 n(-d.y / len * width / 2, d.x / len * width / 2);
  drawPolygon({from + n, to + n, to - n, from - n}, color);
}

void DrawNode::clear() {
  if (shapes_.empty()) return;
  shapes_.clear();
  changed();
}

Rect DrawNode::shapesBounds() const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (auto& s : shapes_)
    for (auto& p : s.points) {
      // Starting from the first point keeps the origin out of the bounds of shapes that lie away
      // from it.
      if (!any) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        any = true;
      }
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

void DrawNode::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  if (shapes_.empty() || opacity == 0) return;
  std::vector<Vertex> v;
  for (auto& s : shapes_) {
    // Integer products over 255 round down: 128 tinted by 128 gives 64, and a faint alpha can
    // reach 0.
    Color4B c(uint8_t(s.color.r * color.r / 255), uint8_t(s.color.g * color.g / 255),
              uint8_t(s.color.b * color.b / 255), uint8_t(s.color.a * opacity / 255));
    if (c.a == 0) continue;
    // List order is kept, so later shapes follow earlier ones in the batch.
    for (auto& p : s.points) v.push_back(Vertex{world.apply(p), c, Vec2()});
  }
  if (!v.empty()) renderer.drawTriangles(nullptr, v.data(), int(v.size()), nullptr, 0);
}

void DrawNode::describe(NodeDescription& out) const { out.kind = "DrawNode"; }

}  // namespace stage
