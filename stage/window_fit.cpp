#include "stage/window_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace stage {

PixelRect designViewport(int w, int h) {
  if (w <= 0 || h <= 0) return {};
  // Width from the height, or height from the width, whichever fits.
  int vw = int(std::lround(double(h) * kDesignWidth / kDesignHeight));
  int vh = h;
  if (vw > w) {
    vw = w;
    vh = std::min(h, int(std::lround(double(w) * kDesignHeight / kDesignWidth)));
  }
  // Within a pixel of the shape, the whole surface is used: no one-pixel bars.
  if (w - vw <= 1) vw = w;
  if (h - vh <= 1) vh = h;
  // An odd spare pixel goes right or below: 1000 x 1000 gives a width of 563, so x runs from 218
  // to 781.
  const int x0 = (w - vw) / 2, y0 = (h - vh) / 2;
  return PixelRect{x0, y0, x0 + vw, y0 + vh};
}

WindowSize nearestDesignShape(int w, int h, int minimumWidth, WindowSize room) {
  const double area = std::max(1.0, double(w) * double(h));
  // w = 9k, h = 16k with 144 k^2 = area.
  int nw = int(std::lround(std::sqrt(area / 144.0) * 9.0));
  if (room.w > 0 && room.h > 0) {
    // The widest 9:16 window whose height fits the room too (rounded down, so it never spills).
    const int fits = std::min(room.w, int(std::floor(room.h * 9.0 / 16.0)));
    nw = std::min(nw, fits);
  }
  nw = std::max(nw, minimumWidth);
  return WindowSize{nw, int(std::lround(nw * 16.0 / 9.0))};
}

std::optional<Vec2> surfaceToDesign(float x, float y, const PixelRect& viewport, bool clamp) {
  if (viewport.empty()) return std::nullopt;
  float lx = x - float(viewport.x0), ly = y - float(viewport.y0);
  const float vw = float(viewport.x1 - viewport.x0), vh = float(viewport.y1 - viewport.y0);
  // The far edges are outside, but clamping may land exactly on them, giving the full design width
  // or y = 0.
  if (lx < 0 || ly < 0 || lx >= vw || ly >= vh) {
    if (!clamp) return std::nullopt;
    lx = std::clamp(lx, 0.f, vw);
    ly = std::clamp(ly, 0.f, vh);
  }
  return Vec2(lx * kDesignWidth / vw, (1.f - ly / vh) * kDesignHeight);
}

std::optional<WindowGeometry> parseWindowGeometry(const std::string& text) {
  WindowGeometry g;
  int full = 0;
  char tail = 0;
  // The sixth field must fail to match: it catches trailing text, while the space before it skips
  // the final newline.
  if (std::sscanf(text.c_str(), "%d %d %d %d %d %c", &g.x, &g.y, &g.w, &g.h, &full, &tail) != 5) return std::nullopt;
  if (g.w < 90 || g.h < 160 || g.w > 20000 || g.h > 20000 || (full != 0 && full != 1)) return std::nullopt;
  g.fullscreen = full == 1;
  return g;
}

std::string formatWindowGeometry(const WindowGeometry& g) {
  char line[96];
  std::snprintf(line, sizeof line, "%d %d %d %d %d\n", g.x, g.y, g.w, g.h, g.fullscreen ? 1 : 0);
  return line;
}

}  // namespace stage
