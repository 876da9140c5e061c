#include "stage/triangle_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stage::pixels {

namespace {

// Corners are placed on a grid of 1/256 pixel, and coverage is decided on that grid in whole
// numbers: no rounding can make two triangles disagree about the edge they share.
constexpr int kSubBits = 8;
constexpr int64_t kOne = int64_t(1) << kSubBits;
constexpr int64_t kHalf = kOne / 2;
// Far enough past any canvas that cutting there changes no pixel on it; near enough that the
// products below stay well inside 64 bits.
constexpr double kFar = double(1 << 20);

inline uint32_t div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

inline int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

inline int64_t toGrid(float v) { return int64_t(std::floor(std::clamp(double(v), -kFar, kFar) * double(kOne) + 0.5)); }

// One edge from P to Q; the inside is where dx*(py-Py) - dy*(px-Px) >= bias.
struct Edge {
  int64_t px, py, dx, dy, bias;
  // Narrows [lo, hi) to the columns of row y whose centres are inside.
  void narrow(int64_t y, int64_t& lo, int64_t& hi) const {
    const int64_t cy = y * kOne + kHalf;
    // Inside when k*x >= need, with the pixel centre at x*kOne + kHalf.
    const int64_t k = -dy * kOne;
    const int64_t need = bias - (dx * (cy - py) - dy * (kHalf - px));
    if (k > 0) {
      lo = std::max(lo, -floorDiv(-need, k));
    } else if (k < 0) {
      hi = std::min(hi, floorDiv(-need, -k) + 1);
    } else if (need > 0) {
      hi = lo;
    }
  }
};

Edge edge(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  int64_t dx = bx - ax, dy = by - ay;
  // Top edges (flat, inside below) and left edges (inside to the right) own their pixels.
  bool topLeft = (dy == 0 && dx > 0) || dy < 0;
  return Edge{ax, ay, dx, dy, topLeft ? 0 : 1};
}

// f(x, y) = fx*x + fy*y + f0 across the triangle, x and y in pixels.
struct Plane {
  double fx = 0, fy = 0, f0 = 0;
};

// One value per pixel in 16.16, rounded once per row at column 0 and stepped from there, so a
// pixel's value does not depend on where its span starts.
struct Stepper {
  int64_t at, step;
  Stepper(const Plane& p, int y, int from)
      : at(0), step(int64_t(std::llround(p.fx * 65536.0))) {
    at = int64_t(std::llround((p.fx * 0.5 + p.fy * (y + 0.5) + p.f0) * 65536.0)) + step * from;
  }
  uint32_t channel() const { return uint32_t(std::clamp<int64_t>((at + 32768) >> 16, 0, 255)); }
  void next() { at += step; }
};

struct Triangle {
  double x[3], y[3], det;
  Plane plane(double f0, double f1, double f2) const {
    const double e1x = x[1] - x[0], e1y = y[1] - y[0], e2x = x[2] - x[0], e2y = y[2] - y[0];
    Plane p;
    p.fx = ((f1 - f0) * e2y - (f2 - f0) * e1y) / det;
    p.fy = ((f2 - f0) * e1x - (f1 - f0) * e2x) / det;
    p.f0 = f0 - p.fx * x[0] - p.fy * y[0];
    return p;
  }
};

inline uint32_t premultiplied(const Corner& c) {
  return uint32_t(c.a) << 24 | div255(uint32_t(c.r) * c.a) << 16 | div255(uint32_t(c.g) * c.a) << 8 |
         div255(uint32_t(c.b) * c.a);
}

inline uint32_t modulated(uint32_t s, uint32_t m) {
  return div255((s >> 24) * (m >> 24)) << 24 | div255(((s >> 16) & 255) * ((m >> 16) & 255)) << 16 |
         div255(((s >> 8) & 255) * ((m >> 8) & 255)) << 8 | div255((s & 255) * (m & 255));
}

void fillOne(View dst, const PixelRect& area, const Corner* c[3], View picture, bool additive,
             std::vector<uint32_t>& span) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(c[i]->x) || !std::isfinite(c[i]->y)) return;
  int64_t gx[3], gy[3];
  for (int i = 0; i < 3; ++i) gx[i] = toGrid(c[i]->x), gy[i] = toGrid(c[i]->y);
  int64_t area2 = (gx[1] - gx[0]) * (gy[2] - gy[0]) - (gx[2] - gx[0]) * (gy[1] - gy[0]);
  if (area2 == 0) return;
  int o[3] = {0, 1, 2};
  if (area2 < 0) std::swap(o[1], o[2]), area2 = -area2;
  const Edge edges[3] = {edge(gx[o[0]], gy[o[0]], gx[o[1]], gy[o[1]]), edge(gx[o[1]], gy[o[1]], gx[o[2]], gy[o[2]]),
                         edge(gx[o[2]], gy[o[2]], gx[o[0]], gy[o[0]])};
  const int64_t minX = std::min({gx[0], gx[1], gx[2]}), maxX = std::max({gx[0], gx[1], gx[2]});
  const int64_t minY = std::min({gy[0], gy[1], gy[2]}), maxY = std::max({gy[0], gy[1], gy[2]});
  const int64_t colLo = std::max<int64_t>(area.x0, floorDiv(minX, kOne));
  const int64_t colHi = std::min<int64_t>(area.x1, floorDiv(maxX, kOne) + 1);
  const int64_t rowLo = std::max<int64_t>(area.y0, floorDiv(minY, kOne));
  const int64_t rowHi = std::min<int64_t>(area.y1, floorDiv(maxY, kOne) + 1);
  if (colLo >= colHi || rowLo >= rowHi) return;

  Triangle t;
  for (int i = 0; i < 3; ++i) t.x[i] = double(gx[i]) / double(kOne), t.y[i] = double(gy[i]) / double(kOne);
  // The planes use the corners in their given order; det follows it.
  t.det = (t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);

  const uint32_t p0 = premultiplied(*c[0]), p1 = premultiplied(*c[1]), p2 = premultiplied(*c[2]);
  const bool flat = p0 == p1 && p1 == p2;
  Plane colour[4];  // a, r, g, b of the premultiplied colour
  if (!flat)
    for (int ch = 0; ch < 4; ++ch) {
      int shift = 24 - 8 * ch;
      colour[ch] = t.plane((p0 >> shift) & 255, (p1 >> shift) & 255, (p2 >> shift) & 255);
    }
  const bool textured = picture.px != nullptr;
  Mapping map{};
  if (textured) {
    const double tw = picture.w, th = picture.h;
    Plane u = t.plane(c[0]->u * tw, c[1]->u * tw, c[2]->u * tw);
    Plane v = t.plane(c[0]->v * th, c[1]->v * th, c[2]->v * th);
    map = Mapping{u.fx, u.fy, u.f0, v.fx, v.fy, v.f0};
  }
  for (int64_t y = rowLo; y < rowHi; ++y) {
    int64_t lo = colLo, hi = colHi;
    for (const Edge& e : edges) e.narrow(y, lo, hi);
    if (lo >= hi) continue;
    const int from = int(lo), n = int(hi - lo);
    uint32_t* row = dst.px + size_t(y) * size_t(dst.stride) + size_t(from);
    if (flat && !textured) {
      fillRow(row, n, p0, additive);
      continue;
    }
    if (span.size() < size_t(n)) span.resize(size_t(n));
    if (textured) sampleRow(picture, 0, 0, picture.w, picture.h, map, int(y), from, from + n, span.data());
    if (flat) {
      // The colour is the same everywhere: blendRow modulates.
      blendRow(row, span.data(), n, (p0 >> 16) & 255, (p0 >> 8) & 255, p0 & 255, p0 >> 24, p0 != 0xffffffffu,
               additive);
      continue;
    }
    Stepper sa(colour[0], int(y), from), sr(colour[1], int(y), from), sg(colour[2], int(y), from),
        sb(colour[3], int(y), from);
    for (int i = 0; i < n; ++i) {
      uint32_t a = sa.channel();
      uint32_t m = a << 24 | std::min(a, sr.channel()) << 16 | std::min(a, sg.channel()) << 8 | std::min(a, sb.channel());
      span[size_t(i)] = textured ? modulated(span[size_t(i)], m) : m;
      sa.next(), sr.next(), sg.next(), sb.next();
    }
    blendRow(row, span.data(), n, 255, 255, 255, 255, false, additive);
  }
}

}  // namespace

void fillTriangles(View dst, const PixelRect& clip, const Corner* corners, int cornerCount, const int* indices,
                   int indexCount, View picture, bool additive) {
  const PixelRect area = clip.intersect(PixelRect{0, 0, dst.w, dst.h});
  if (area.empty() || cornerCount <= 0) return;
  if (picture.px && (picture.w <= 0 || picture.h <= 0)) return;
  static thread_local std::vector<uint32_t> span;
  const int count = indices ? indexCount : cornerCount;
  for (int i = 0; i + 3 <= count; i += 3) {
    const Corner* c[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      int at = indices ? indices[i + k] : i + k;
      if (at < 0 || at >= cornerCount) ok = false;
      else c[k] = &corners[at];
    }
    if (ok) fillOne(dst, area, c, picture, additive, span);
  }
}

}  // namespace stage::pixels
