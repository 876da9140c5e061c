/*
 * Turns a tile map into pass data. The file loader parses the map and hands it to the converter,
 * which wraps the pass layer in a view that gives each cell's number or nothing, and the pass
 * rules read that view.
 */
#include "games/hex/adapters/pass_map.h"

#include <cstdlib>

#include "util/log.h"

namespace pjlbx {

bool passFromTileMap(const stage::TileMapData& map, PassData& out, std::string* error) {
  out = PassData{};
  const stage::TileLayerData* layer = map.layer(kPassLayerName);
  if (!layer) {
    if (error) *error = std::string("no tile layer \"") + kPassLayerName + "\"";
    return false;
  }
  // The lambda borrows layer and map by reference, so the view must not outlive this call.
  PassLayer view{layer->width, layer->height, [&](int column, int row) -> std::optional<int> {
                   const uint32_t gid = layer->gidAt(column, row);
                   const stage::TileProperties* props = gid ? map.tileProperties(gid) : nullptr;
                   if (!props) return std::nullopt;
                   auto it = props->find("type");
                   if (it == props->end() || it->second.empty()) return std::nullopt;
                   char* end = nullptr;
                   const long value = std::strtol(it->second.c_str(), &end, 10);
                   // Rejects trailing text such as "12a" and values outside -1 to 1000; a number
                   // too large for long is clamped by strtol and fails the range too.
                   if (*end != '\0' || value < -1 || value > 1000) return std::nullopt;
                   return static_cast<int>(value);
                 }};
  return readPass(view, out, error);
}

bool loadPassFile(const std::string& path, PassData& out) {
  out = PassData{};
  stage::TileMapData map;
  std::string error;
  // The map reader logs its own failures.
  if (!stage::loadTileMapFile(path, map, &error)) return false;
  if (!passFromTileMap(map, out, &error)) {
    TLOGE("NDK_OUTPUT", "pass file %s: %s, %s, %d", path.c_str(), error.c_str(), __FILE__, __LINE__);
    return false;
  }
  return true;
}

}  // namespace pjlbx
