#pragma once
// Vector icons, drawn into a square of the given size. Each icon is one colour (ink) with an
// optional second colour (accent) for details; an unknown name throws std::runtime_error.
#include <cairo.h>

#include <string>
#include <vector>

#include "tools/assetgen/colour.h"

namespace assetgen {

void drawIcon(cairo_t* cr, const std::string& name, double x, double y, double size,
              const Rgba& ink, const Rgba& accent);
const std::vector<std::string>& iconNames();

}  // namespace assetgen
