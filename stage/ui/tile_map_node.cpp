/*
 * Draws a tile map and answers questions about its cells. initWithData takes the map in and marks
 * the geometry as stale; the first draw after that builds it, one batch per texture and layer, and
 * later draws just transform and tint the stored vertices. map_.layers and layers_ run in
 * parallel, the first holding the data and the second the visibility and batches, so they must
 * keep the same length and order. Map rows count from the top while y grows upward, hence the
 * height - 1 - row in the conversions.
 */
#include "stage/ui/tile_map_node.h"

#include <cmath>
#include <utility>

namespace stage {

TileMapNode* TileMapNode::create(const std::string& tmxFile) {
  return makeAutoreleased<TileMapNode>(tmxFile);
}

TileMapNode* TileMapNode::createWithData(const TileMapData& map, const std::string& name) {
  auto* node = new TileMapNode();
  // The plain init comes first because it would reset the file name that initWithData sets. Until
  // autorelease the node belongs to this function, which deletes it on failure.
  if (!node->init() || !node->initWithData(map, name)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

bool TileMapNode::init() { return init(""); }

bool TileMapNode::init(const std::string& tmxFile) {
  if (!Node::init()) return false;
  setAnchor(0, 0);
  fileName_ = tmxFile;
  if (tmxFile.empty()) return true;
  TileMapData map;
  // An unreadable file still gives a usable node: it stays unloaded, draws nothing and finds no
  // cell.
  if (!loadTileMapFile(tmxFile, map)) return true;
  return initWithData(map, tmxFile);
}

bool TileMapNode::initWithData(const TileMapData& map, const std::string& name) {
  map_ = map;
  fileName_ = name;
  loaded_ = true;
  // Drops the old geometry in effect: the next visible draw rebuilds it from the new map.
  built_ = false;
  layers_.assign(map_.layers.size(), LayerDraw());
  // The map's flag is just the starting value; setLayerVisible changes the copy in layers_ and
  // leaves map_ alone.
  for (size_t i = 0; i < map_.layers.size(); ++i) layers_[i].visible = map_.layers[i].visible;
  // A map of 20 by 15 tiles of 32 units is 640 by 480.
  setSize(Size(float(map_.width * map_.tileWidth), float(map_.height * map_.tileHeight)));
  changed();
  return true;
}

uint32_t TileMapNode::gidAt(const std::string& layer, int column, int row) const {
  const TileLayerData* l = map_.layer(layer);
  // A missing layer answers 0, the same as an empty cell, and the property look-ups below inherit
  // that.
  return l ? l->gidAt(column, row) : 0;
}

const TileProperties* TileMapNode::tilePropertiesAt(const std::string& layer, int column, int row) const {
  return map_.tileProperties(gidAt(layer, column, row));
}

std::string TileMapNode::propertyAt(const std::string& layer, int column, int row,
                                    const std::string& name, const std::string& def) const {
  return map_.tileProperty(gidAt(layer, column, row), name, def);
}

int TileMapNode::propertyIntAt(const std::string& layer, int column, int row, const std::string& name,
                               int def) const {
  return map_.tilePropertyInt(gidAt(layer, column, row), name, def);
}

// In a map 10 rows high with tiles of 32, cell (2, 0) has its centre at (80, 304). The cell is not
// checked against the map's bounds.
Vec2 TileMapNode::cellCenter(int column, int row) const {
  float tw = float(map_.tileWidth), th = float(map_.tileHeight);
  return Vec2((float(column) + 0.5f) * tw, (float(map_.height - 1 - row) + 0.5f) * th);
}

// The reverse of cellCenter, for a point in the node's own units: y 304 is row 9 from the bottom,
// so row 0. The right and top edges are already outside. column and row are left untouched when it
// returns false.
bool TileMapNode::cellAt(Vec2 p, int& column, int& row) const {
  if (!loaded_ || p.x < 0 || p.y < 0) return false;
  int c = int(std::floor(p.x / float(map_.tileWidth)));
  int fromBottom = int(std::floor(p.y / float(map_.tileHeight)));
  if (c >= map_.width || fromBottom >= map_.height) return false;
  column = c;
  row = map_.height - 1 - fromBottom;
  return true;
}

// Layers that share a name are all switched, while isLayerVisible reports the first of them. The
// batches stay valid, as draw merely skips hidden layers.
void TileMapNode::setLayerVisible(const std::string& layer, bool visible) {
  for (size_t i = 0; i < map_.layers.size(); ++i) {
    if (map_.layers[i].name == layer && layers_[i].visible != visible) {
      layers_[i].visible = visible;
      changed();
    }
  }
}

bool TileMapNode::isLayerVisible(const std::string& layer) const {
  for (size_t i = 0; i < map_.layers.size(); ++i) {
    if (map_.layers[i].name == layer) return layers_[i].visible;
  }
  return false;
}

// Grouping by texture saves draw calls, but within a layer the tiles of one texture are all drawn
// before those of the next, whatever their rows.
TileMapNode::Batch& TileMapNode::batchFor(LayerDraw& layer, Texture* texture) {
  for (Batch& b : layer.batches) {
    if (b.texture.get() == texture) return b;
  }
  layer.batches.push_back(Batch{RefPtr<Texture>(texture), {}, {}});
  return layer.batches.back();
}

// raw holds the tile's gid together with its flip bits. A tile without a tile set, picture or
// valid rectangle is left out without a message.
void TileMapNode::addTile(LayerDraw& layer, const TileLayerData& data, int column, int row, uint32_t raw) {
  uint32_t gid = raw & kTileGidMask;
  const TileSetData* ts = map_.tileSetFor(gid);
  if (!ts) return;
  // Gids run across all tile sets: with firstGid 101, gid 105 is local tile 4.
  int local = int(gid - uint32_t(ts->firstGid));
  Texture* texture = nullptr;
  int px = 0, py = 0, pw = 0, ph = 0;
  // A tile with a picture of its own uses all of it; otherwise the tile is cut from the set's
  // shared picture.
  auto single = ts->tileImages.find(local);
  if (single != ts->tileImages.end()) {
    texture = TextureCache::instance().get(single->second);
    if (!texture) return;
    pw = texture->width();
    ph = texture->height();
  } else {
    if (ts->image.empty()) return;
    texture = TextureCache::instance().get(ts->image);
    if (!texture) return;
    // A copy, so the corrections below do not alter the map.
    TileSetData sized = *ts;
    // The picture's own size settles what the file may have left out.
    sized.imageWidth = texture->width();
    sized.imageHeight = texture->height();
    if (sized.columns <= 0) {
      // The last column has no spacing after it, so one is added before dividing. Tiles of 32 with
      // spacing 1 and margin 2 in a picture 267 wide give (267 - 4 + 1) / 33 = 8 columns.
      sized.columns = (sized.imageWidth - 2 * sized.margin + sized.spacing) / (sized.tileWidth + sized.spacing);
    }
    if (!sized.tileRect(local, px, py, pw, ph)) return;
  }
  float tw = float(texture->width()), th = float(texture->height());
  // Tiles sit on the bottom-left corner of their cell; taller tiles grow upward.
  float x = float(column * map_.tileWidth) + data.offsetX + ts->tileOffsetX;
  // The offsets count downward, so they are subtracted here.
  float y = float((map_.height - 1 - row) * map_.tileHeight) - data.offsetY - ts->tileOffsetY;
  float u0 = float(px) / tw, u1 = float(px + pw) / tw;
  float v0 = float(py) / th, v1 = float(py + ph) / th;
  // Corners bottom-left, bottom-right, top-right, top-left; v grows downward in the picture.
  Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  // The editor applies the diagonal flip first, then the horizontal and vertical ones.
  if (raw & kTileFlipDiagonal) std::swap(uv[1], uv[3]);
  // Flips exchange texture coordinates between corners; the corner positions stay where they are.
  if (raw & kTileFlipX) {
    std::swap(uv[0], uv[1]);
    std::swap(uv[2], uv[3]);
  }
  if (raw & kTileFlipY) {
    std::swap(uv[0], uv[3]);
    std::swap(uv[1], uv[2]);
  }
  Vec2 pos[4] = {{x, y}, {x + float(pw), y}, {x + float(pw), y + float(ph)}, {x, y + float(ph)}};
  Batch& b = batchFor(layer, texture);
  // Indices count within the batch, so a second tile starts at 4 and adds 4, 5, 6 and 4, 6, 7: two
  // triangles sharing a diagonal.
  int base = int(b.vertices.size());
  for (int k = 0; k < 4; ++k) b.vertices.push_back(Vertex{pos[k], Color4B(255, 255, 255, 255), uv[k]});
  for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + k);
}

void TileMapNode::buildBatches() {
  // Set even if a texture turns out to be missing, so the load is not tried again at every draw.
  built_ = true;
  for (size_t i = 0; i < map_.layers.size(); ++i) {
    const TileLayerData& data = map_.layers[i];
    LayerDraw& layer = layers_[i];
    layer.batches.clear();
    // Rows go from top to bottom, so within a batch a tall tile overlaps the row above it.
    for (int row = 0; row < data.height; ++row) {
      for (int column = 0; column < data.width; ++column) {
        uint32_t raw = data.rawAt(column, row);
        // Flip bits alone do not make a tile; gid 0 is an empty cell.
        if (raw & kTileGidMask) addTile(layer, data, column, row, raw);
      }
    }
  }
}

void TileMapNode::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
  if (!loaded_ || opacity == 0) return;
  if (!built_) buildBatches();
  for (size_t i = 0; i < layers_.size(); ++i) {
    const LayerDraw& layer = layers_[i];
    if (!layer.visible) continue;
    // Opacity 200 on a layer at 0.5 gives 100.
    uint8_t a = uint8_t(std::lround(float(opacity) * map_.layers[i].opacity));
    if (a == 0) continue;
    Color4B tint(color, a);
    for (const Batch& b : layer.batches) {
      // One buffer serves all batches and keeps its capacity between draws.
      scratch_.resize(b.vertices.size());
      for (size_t k = 0; k < b.vertices.size(); ++k) {
        // The stored vertices stay in map units, so moving or tinting the node needs no rebuild.
        // The tint takes the place of the white stored with them.
        scratch_[k] = Vertex{world.apply(b.vertices[k].pos), tint, b.vertices[k].uv};
      }
      renderer.drawTriangles(b.texture.get(), scratch_.data(), int(scratch_.size()), b.indices.data(),
                             int(b.indices.size()));
    }
  }
}

void TileMapNode::describe(NodeDescription& out) const {
  out.kind = "TileMap";
  out.picture = fileName_;
}

}  // namespace stage
