#pragma once
// Pass files as the Tiled editor writes them: an orthogonal map 19 tiles wide and 36 high with
// one layer "addLayer" in CSV, the board in the top 17 rows and the tray in the bottom 19, and an
// inline tile set whose 13 tiles carry the integer property "type" 0..12.
#include <string>

#include "games/hex/rules/pass_data.h"

namespace hexgen {

inline constexpr int kMapWidth = 19, kMapHeight = 36, kTilePixels = 16;
inline constexpr const char* kTileSetImage = "block.png";

std::string passToTmx(const pjlbx::PassData& pass);
// The tile set picture: one 16 x 16 tile per type, left to right, as a PNG. scale 2 gives the
// same tiles at 32 x 32.
std::string tileSetPng(int scale = 1);

}  // namespace hexgen
