#pragma once
// The part of the canvas that must be drawn again: a few pixel rectangles, merged as they come so
// that a frame redraws only what changed in a handful of passes. Rectangles are clipped to the
// canvas; empty, negative and outside ones vanish, so nothing can ever ask to draw past the
// picture.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

// Whole canvas pixels [x0, x1) x [y0, y1), rows counted downward. Empty when it has no pixel.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * int64_t(y1 - y0); }
  bool intersects(const PixelRect& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool contains(const PixelRect& o) const {
    return o.empty() || (!empty() && x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
  }
  // Empty rectangles do not count: the union with an empty one is the other.
  PixelRect unite(const PixelRect& o) const;
  PixelRect intersect(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

class DamageRegion {
 public:
  DamageRegion(int width, int height);

  void add(const PixelRect& r);
  // Everything: the next frame is drawn whole.
  void addAll();
  void clear();
  bool empty() const { return !full_ && rects_.empty(); }
  bool full() const { return full_; }

  // What to redraw, as at most maxRects rectangles: neighbours whose union wastes little are
  // merged (each rectangle costs a pass over the scene), and a region covering most of the
  // canvas becomes the whole canvas. Empty when nothing is damaged.
  std::vector<PixelRect> rects(size_t maxRects) const;
  PixelRect bounds() const { return PixelRect{0, 0, width_, height_}; }

 private:
  void mergeDown(std::vector<PixelRect>& rs, size_t keep, int64_t slack) const;
  int width_, height_;
  bool full_ = false;
  std::vector<PixelRect> rects_;
};

}  // namespace stage
