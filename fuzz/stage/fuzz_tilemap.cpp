/*
 * Parses arbitrary bytes as a tile map and then looks up cells, tile properties and tile
 * rectangles in each accepted layer. The reader callback serves one fixed tile set from memory and
 * refuses other paths.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quiet_log.h"
#include "stage/data/tilemap_file.h"

// One external tile set is offered, so the .tsx path of the reader is fuzzed as well.
static const char* kTileSet = R"(<tileset name="t" tilewidth="8" tileheight="8" tilecount="4" columns="2">
<image source="t.png" width="16" height="16"/>
<tile id="1"><properties><property name="type" value="3"/></properties></tile></tileset>)";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietReaderLogs();
  stage::TileMapData map;
  std::string error;
  stage::TileMapFileReader reader = [](const std::string& path, std::string& out) {
    if (path != "maps/t.tsx") return false;
    out = kTileSet;
    return true;
  };
  bool ok = stage::parseTileMap(std::string_view(reinterpret_cast<const char*>(data), size),
                                "maps/fuzz.tmx", map, reader, &error);
  if (!ok && (error.empty() || !map.empty())) __builtin_trap();
  if (!ok) return 0;
  for (const stage::TileLayerData& layer : map.layers) {
    if (layer.cells.size() != size_t(layer.width) * size_t(layer.height)) __builtin_trap();
    // Both loops start at -1 and may reach the height and width themselves, so gidAt is also asked
    // for cells just outside the layer. Columns stop at 63 and rows after 65, which bounds the
    // work on large maps.
    for (int r = -1; r <= layer.height; ++r) {
      for (int c = -1; c <= layer.width && c < 64; ++c) {
        uint32_t gid = layer.gidAt(c, r);
        map.tilePropertyInt(gid, "type", 0);
        if (const stage::TileSetData* ts = map.tileSetFor(gid)) {
          int x, y, w, h;
          ts->tileRect(int(gid - uint32_t(ts->firstGid)), x, y, w, h);
        }
      }
      if (r > 64) break;
    }
  }
  return 0;
}
