#pragma once
// The web page's canvas element, written without SDL's window surface: SDL sends the whole
// surface through a pixel loop in JavaScript and one full-size putImageData at every present,
// whatever changed. Here the window's pixels are turned into the canvas's byte order in
// WebAssembly, and only the changed rectangles go to the page, each with its own putImageData.
// (A browser build only; elsewhere the window's own surface is used.)
#include <cstdint>
#include <vector>

#include "stage/damage_region.h"

namespace stage {

class PageCanvas {
 public:
  // The window's pixels (opaque ARGB, w x h) are shown on the page's canvas of the same size.
  // parts: the rectangles of those pixels to send (all of them when the canvas is new).
  void put(const uint32_t* argb, int w, int h, int stride, const std::vector<PixelRect>& parts);

 private:
  std::vector<uint32_t> rgba_;  // the page's byte order: red, green, blue, opaque
  int w_ = 0, h_ = 0;
};

}  // namespace stage
