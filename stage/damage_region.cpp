#include "stage/damage_region.h"

#include <algorithm>

namespace stage {

namespace {
// Rectangles kept while damage comes in; more are merged at once, so a frame in which hundreds
// of nodes move costs a few comparisons per node, not a quadratic pile.
constexpr size_t kKept = 16;
// Pixels a merge may add for free at drawing time: redrawing them costs less than another pass
// over the scene.
constexpr int64_t kMergeSlack = 128 * 128;
// Beyond this share of the canvas, drawing it whole is cheaper than drawing parts.
constexpr int64_t kWholePercent = 60;

int64_t totalArea(const std::vector<PixelRect>& rs) {
  int64_t a = 0;
  for (const PixelRect& r : rs) a += r.area();
  return a;
}
}  // namespace

PixelRect PixelRect::unite(const PixelRect& o) const {
  if (o.empty()) return *this;
  if (empty()) return o;
  return PixelRect{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersect(const PixelRect& o) const {
  PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return r.empty() ? PixelRect{} : r;
}

DamageRegion::DamageRegion(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {}

void DamageRegion::addAll() {
  full_ = true;
  rects_.clear();
}

void DamageRegion::clear() {
  full_ = false;
  rects_.clear();
}

void DamageRegion::add(const PixelRect& in) {
  if (full_) return;
  PixelRect r = in.intersect(bounds());
  if (r.empty()) return;
  for (const PixelRect& have : rects_)
    if (have.contains(r)) return;
  rects_.erase(std::remove_if(rects_.begin(), rects_.end(), [&](const PixelRect& have) { return r.contains(have); }),
               rects_.end());
  rects_.push_back(r);
  if (rects_.size() > kKept) mergeDown(rects_, kKept, 0);
  if (totalArea(rects_) * 100 >= bounds().area() * kWholePercent) addAll();
}

void DamageRegion::mergeDown(std::vector<PixelRect>& rs, size_t keep, int64_t slack) const {
  while (rs.size() > 1) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < rs.size(); ++i)
      for (size_t j = i + 1; j < rs.size(); ++j) {
        int64_t cost = rs[i].unite(rs[j]).area() - rs[i].area() - rs[j].area();
        if (cost < best) best = cost, bi = i, bj = j;
      }
    if (rs.size() <= keep && best > slack) break;
    PixelRect merged = rs[bi].unite(rs[bj]);
    std::vector<PixelRect> next{merged};
    for (size_t k = 0; k < rs.size(); ++k)
      if (k != bi && k != bj && !merged.contains(rs[k])) next.push_back(rs[k]);
    rs.swap(next);
  }
}

std::vector<PixelRect> DamageRegion::rects(size_t maxRects) const {
  if (full_) return bounds().empty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{bounds()};
  std::vector<PixelRect> rs = rects_;
  mergeDown(rs, std::max<size_t>(1, maxRects), kMergeSlack);
  if (!rs.empty() && totalArea(rs) * 100 >= bounds().area() * kWholePercent) return {bounds()};
  return rs;
}

}  // namespace stage
