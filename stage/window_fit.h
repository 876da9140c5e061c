#pragma once
// How the 720 x 1280 design sits in a desktop window: always whole and undistorted. A window of
// another shape shows it in the largest centred 9:16 area, with bars of the background colour
// beside or above it; touches on the bars reach nothing. Pure arithmetic, tested alone.
#include <optional>
#include <string>

#include "stage/damage_region.h"
#include "stage/geometry.h"

namespace stage {

// The largest 9:16 area centred in a surface of w x h pixels (the whole surface when it already
// has that shape, give or take a pixel of rounding).
PixelRect designViewport(int w, int h);

// The 9:16 window size nearest to w x h that keeps about the same area, never below minimum and,
// when room is given (the work area of the window's display less the window's frame), never
// larger than the room: a window that cannot be seen whole is no answer to a resize.
struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};
WindowSize nearestDesignShape(int w, int h, int minimumWidth = 270, WindowSize room = {});

// A point of the surface (pixels, y down) in design units (y up), or nothing on the bars. With
// clamp, a point on the bars is taken to the nearest edge of the design (a drag that leaves it).
std::optional<Vec2> surfaceToDesign(float x, float y, const PixelRect& viewport, bool clamp = false);

// Where and how big the window was, kept between runs.
struct WindowGeometry {
  int x = 0, y = 0, w = 0, h = 0;
  bool fullscreen = false;
};
// "x y w h fullscreen" in one line; nothing when the text is not that or the size is too small.
std::optional<WindowGeometry> parseWindowGeometry(const std::string& text);
std::string formatWindowGeometry(const WindowGeometry& g);

}  // namespace stage
