#pragma once
// Tile maps in the TMX format of the Tiled editor: orthogonal maps with tile layers (data as CSV,
// base64, base64 + zlib or gzip, or one <tile> element per cell), tile sets (inline or in a .tsx
// file next to the map) with their per-tile properties, map and layer properties, and object
// groups. This is the reader only; stage/ui draws the maps.
//
// Tile coordinates are (column, row) with row 0 the top row, as the editor shows them. A cell
// holds a global tile id (GID): 0 for no tile, else the tile set's firstGid plus the tile's
// index in the set; the top bits carry the flips.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

using TileProperties = std::map<std::string, std::string>;

inline constexpr uint32_t kTileFlipX = 0x80000000u;
inline constexpr uint32_t kTileFlipY = 0x40000000u;
inline constexpr uint32_t kTileFlipDiagonal = 0x20000000u;
inline constexpr uint32_t kTileGidMask = 0x0FFFFFFFu;

struct TileSetData {
  int firstGid = 1;
  std::string name;
  int tileWidth = 0, tileHeight = 0;
  int spacing = 0, margin = 0;
  int tileCount = 0, columns = 0;
  // The picture as the file names it, and that name joined to the folder of the file that
  // names it (the map, or the .tsx file), which is how it is loaded.
  std::string imageSource;
  std::string image;
  int imageWidth = 0, imageHeight = 0;
  float tileOffsetX = 0, tileOffsetY = 0;
  TileProperties properties;
  std::map<int, TileProperties> tileProperties;  // by the tile's index in the set
  std::map<int, std::string> tileImages;         // sets made of single pictures

  // Texture pixels (top-left origin) of a tile of the strip; false when outside the picture.
  bool tileRect(int localId, int& x, int& y, int& w, int& h) const;
};

struct TileLayerData {
  std::string name;
  int width = 0, height = 0;
  bool visible = true;
  float opacity = 1;
  float offsetX = 0, offsetY = 0;
  TileProperties properties;
  std::vector<uint32_t> cells;  // row by row from the top, flip bits kept

  // The GID without flip bits; 0 outside the layer or where there is no tile.
  uint32_t gidAt(int column, int row) const;
  // The raw cell with its flip bits.
  uint32_t rawAt(int column, int row) const;
};

struct MapObject {
  int id = 0;
  std::string name, type;
  float x = 0, y = 0, width = 0, height = 0, rotation = 0;  // pixels, y down as in the editor
  uint32_t gid = 0;
  bool visible = true;
  bool ellipse = false, point = false;
  // Polygon or polyline points relative to (x, y); closed for a polygon.
  std::vector<std::pair<float, float>> points;
  bool closed = false;
  TileProperties properties;
};

struct MapObjectGroup {
  std::string name;
  bool visible = true;
  float opacity = 1;
  TileProperties properties;
  std::vector<MapObject> objects;
};

struct TileMapData {
  std::string orientation = "orthogonal";
  std::string renderOrder = "right-down";
  int width = 0, height = 0;          // in tiles
  int tileWidth = 0, tileHeight = 0;  // pixels
  TileProperties properties;
  std::vector<TileSetData> tileSets;  // ascending firstGid
  std::vector<TileLayerData> layers;  // drawing order, back to front
  std::vector<MapObjectGroup> objectGroups;

  bool empty() const { return layers.empty() && tileSets.empty(); }
  const TileLayerData* layer(const std::string& name) const;
  const MapObjectGroup* objectGroup(const std::string& name) const;
  // The set that holds a GID (flip bits ignored); nullptr for 0 or an unknown id.
  const TileSetData* tileSetFor(uint32_t gid) const;
  // Properties of the tile of a GID; nullptr when it has none.
  const TileProperties* tileProperties(uint32_t gid) const;
  std::string tileProperty(uint32_t gid, const std::string& name, const std::string& def = "") const;
  int tilePropertyInt(uint32_t gid, const std::string& name, int def = 0) const;
};

// Reads a file that a map refers to (a .tsx tile set), by the path joined to the map's folder.
using TileMapFileReader = std::function<bool(const std::string& path, std::string& out)>;

inline constexpr size_t kTileMapMaxBytes = 16u << 20;
inline constexpr int kTileMapMaxSide = 4096;               // tiles per row or column
inline constexpr size_t kTileMapMaxCells = size_t(1) << 23;  // over all layers

// fileName names the file in errors and is the base for relative paths inside it. readFile
// fetches external tile sets; without one, a map that needs them fails. On failure out is empty,
// error (when given) holds the reason, and one error line naming the file is logged.
bool parseTileMap(std::string_view xml, const std::string& fileName, TileMapData& out,
                  const TileMapFileReader& readFile = {}, std::string* error = nullptr);
// Through FileUtils (search list or absolute path), tile sets included.
bool loadTileMapFile(const std::string& name, TileMapData& out, std::string* error = nullptr);

// "a/b/../c.png" -> "a/c.png"; keeps a leading '/'.
std::string joinTileMapPath(const std::string& baseFile, const std::string& relative);

// Typed reading of a property set: def when absent or not a number.
int propertyInt(const TileProperties& props, const std::string& name, int def = 0);
float propertyFloat(const TileProperties& props, const std::string& name, float def = 0);
bool propertyBool(const TileProperties& props, const std::string& name, bool def = false);

}  // namespace stage
