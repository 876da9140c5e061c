#pragma once
// The canvas's own pixel loops for the common case, upright pictures and rectangles, which make
// up nearly everything on a screen: blending premultiplied ARGB pixels four at a time. SDL's
// generic blitters and triangle filler are several times slower for these.
#include <cstdint>

#include "stage/damage_region.h"

namespace stage::pixels {

struct View {
  uint32_t* px = nullptr;
  int w = 0, h = 0;
  int stride = 0;  // pixels per row
};

// Straight ARGB to premultiplied ARGB (in place allowed: src == dst).
void premultiply(const uint32_t* src, uint32_t* dst, int count);
// Premultiplied back to straight.
void unpremultiply(const uint32_t* src, uint32_t* dst, int count);

// One row: n premultiplied pixels of s over d, modulated by (mr, mg, mb, ma) (premultiplied, so
// mr <= ma) when modulate is set.
void blendRow(uint32_t* d, const uint32_t* s, int n, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma,
              bool modulate, bool additive);
// One row of n pixels covered by the premultiplied colour premul.
void fillRow(uint32_t* d, int n, uint32_t premul, bool additive);
// n pixels (a rectangle's, clipped to dst) set to value, whatever they were.
void setRow(uint32_t* d, int n, uint32_t value);
void setRect(View dst, const PixelRect& area, uint32_t value);

// A clip's stencil applied to n premultiplied pixels drawn inside it: each keeps the share its
// stencil pixel lets through (the stencil's alpha; with cut above 0, all past cut and nothing
// else; inverted: the rest).
void maskRow(uint32_t* content, const uint32_t* stencil, int n, uint32_t cut, bool inverted);

// Draws a w x h block of the premultiplied picture src (from sx, sy) at (dx, dy) of dst,
// clipped to dst. mod multiplies the picture: r, g, b tint and a fades (255 each: unchanged).
// additive adds the light instead of covering.
void blendImage(View dst, int dx, int dy, View src, int sx, int sy, int w, int h, uint8_t r,
                uint8_t g, uint8_t b, uint8_t a, bool additive);

// Covers a rectangle with a straight colour of alpha a (255: plain fill).
void blendFill(View dst, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
               bool additive);

// A turned or slanted picture: every pixel of the box [x0, x1) x [y0, y1) of dst whose centre
// maps (tex = (ux*x + uy*y + u0, vx*x + vy*y + v0)) into the texel rectangle [sx0, sx1) x
// [sy0, sy1) of the premultiplied src gets that texel, sampled bilinearly, modulated as above.
// Only pixels inside clip change, and each comes out as it would without the clip.
struct Mapping {
  double ux, uy, u0, vx, vy, v0;
};
// Bilinear samples of the pixels [from, to) of row y under the mapping, into out[0, to - from):
// each depends on its pixel alone, not on the span.
void sampleRow(View src, int sx0, int sy0, int sx1, int sy1, const Mapping& m, int y, int from, int to,
               uint32_t* out);
void blendMapped(View dst, int x0, int y0, int x1, int y1, const PixelRect& clip, View src, int sx0, int sy0,
                 int sx1, int sy1, const Mapping& m, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool additive);

// Stretches the whole of src over the whole of dst (bilinear, pixel centres matched), writing
// only the pixels of dst inside area: a part comes out exactly as the same pixels of the whole.
// Opaque ARGB (the canvas and a window's pixels), or with keepAlpha premultiplied ARGB whose
// alpha is stretched like the colours (a picture scaled to its size on screen). Integer
// arithmetic only, so every machine and the web build give the same pixels.
void stretch(View src, View dst, const PixelRect& area, bool keepAlpha = false);

}  // namespace stage::pixels
