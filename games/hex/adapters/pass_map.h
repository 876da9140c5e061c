#pragma once
// Pass files are TMX maps: the tile types of their layer "addLayer" become a pass.
#include <string>

#include "games/hex/rules/pass_data.h"
#include "stage/data/tilemap_file.h"

namespace pjlbx {

inline constexpr const char* kPassLayerName = "addLayer";

// The pass a parsed map states; false with a reason when the layer is missing or cannot hold a
// pass. A tile without an integer "type" is no cell.
bool passFromTileMap(const stage::TileMapData& map, PassData& out, std::string* error = nullptr);

// Reads a pass file (a full path, or a name on the search list). On failure logs one error line
// naming the file and leaves out empty.
bool loadPassFile(const std::string& path, PassData& out);

}  // namespace pjlbx
