#pragma once
// The canvas's own triangle filler: shapes and pictures that are not upright rectangles. Integer
// coverage and IEEE arithmetic only, so every machine and the web build give the same pixels.
#include <cstdint>

#include "stage/pixel_blit.h"

namespace stage::pixels {

// A triangle corner in canvas pixels (y down; a pixel's centre at +0.5), with its straight
// colour and its texture position (0..1 across the picture).
struct Corner {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
};

// Fills the triangles (indices in threes, or the corners in threes when indices is null) into
// dst. A pixel is covered when its centre lies inside, or on a top or left edge, so triangles
// sharing an edge cover each of its pixels once. Only pixels inside clip change, and each comes
// out as it would without the clip. With a picture (premultiplied, px not null) each pixel takes
// its bilinear sample modulated by the corners' colour; without one, the colour itself. Colours
// and texture positions vary linearly across a triangle.
void fillTriangles(View dst, const PixelRect& clip, const Corner* corners, int cornerCount, const int* indices,
                   int indexCount, View picture, bool additive);

}  // namespace stage::pixels
