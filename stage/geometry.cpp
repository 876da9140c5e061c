/*
 * Computes rectangle overlaps and unions, and builds, combines and inverts 2D transforms, all as
 * pure functions without shared state. Transforms chain by multiplication, and a rectangle is
 * carried through one by its corners.
 */
#include "stage/geometry.h"

#include <algorithm>
#include <cmath>

namespace stage {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

bool Rect::intersects(const Rect& o) const {
  // Strict comparisons make rectangles that only share an edge count as intersecting.
  return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

Rect Rect::unionWith(const Rect& o) const {
  float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
  float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

float sinOf(float x) { return float(std::sin(double(x))); }
float cosOf(float x) { return float(std::cos(double(x))); }
float powOf(float base, float exponent) { return float(std::pow(double(base), double(exponent))); }

Affine Affine::rotationClockwise(float degrees) {
  // Clockwise in a y-up frame is a negative mathematical angle.
  float r = -degrees * float(M_PI) / 180.f;
  float c = cosOf(r), s = sinOf(r);
  // For 90 degrees c is about 0 and s is -1, so the point (0, 1) lands on (1, 0): up turns to the
  // right.
  return {c, s, -s, c, 0, 0};
}

Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
  float det = a * d - b * c;
  // A transform that flattens the plane, such as a scale of 0, has no inverse; identity avoids
  // dividing by zero.
  if (det == 0) return identity();
  float id = 1.f / det;
  return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

Rect Affine::applyToRect(const Rect& r) const {
  // All four corners are needed, since a rotation can make any of them the extreme one.
  Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
               apply({r.maxX(), r.maxY()}), apply({r.minX(), r.maxY()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace stage
