#pragma once
// Draws the tile layers of a TMX map from its tile-set pictures and answers what is in a cell.
// Cells are (column, row) with row 0 the top row, as in the editor; the node's own units put
// the map's lower-left corner at (0, 0), one map pixel per unit. A map that cannot be read
// gives a node that draws nothing (the reader logs it once); a missing tile-set picture leaves
// its tiles out.
#include <string>
#include <vector>

#include "stage/data/tilemap_file.h"
#include "stage/node.h"
#include "stage/renderer.h"
#include "stage/texture.h"

namespace stage {

class TileMapNode : public Node {
 public:
  // Never nullptr.
  static TileMapNode* create(const std::string& tmxFile);
  static TileMapNode* createWithData(const TileMapData& map, const std::string& name = "");
  bool init() override;
  bool init(const std::string& tmxFile);
  bool initWithData(const TileMapData& map, const std::string& name);

  bool loaded() const { return loaded_; }
  const TileMapData& map() const { return map_; }
  const std::string& fileName() const { return fileName_; }
  int columns() const { return map_.width; }
  int rows() const { return map_.height; }
  Size tileSize() const { return Size(float(map_.tileWidth), float(map_.tileHeight)); }

  // 0 for no tile, a cell outside the layer, or a layer the map does not have.
  uint32_t gidAt(const std::string& layer, int column, int row) const;
  // The properties of the tile in a cell (from its tile set); nullptr when it has none.
  const TileProperties* tilePropertiesAt(const std::string& layer, int column, int row) const;
  std::string propertyAt(const std::string& layer, int column, int row, const std::string& name,
                         const std::string& def = "") const;
  int propertyIntAt(const std::string& layer, int column, int row, const std::string& name,
                    int def = 0) const;

  // Node units.
  Vec2 cellCenter(int column, int row) const;
  // The cell under a point in node units; false outside the map.
  bool cellAt(Vec2 local, int& column, int& row) const;

  void setLayerVisible(const std::string& layer, bool visible);
  bool isLayerVisible(const std::string& layer) const;

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;

 private:
  struct Batch {
    RefPtr<Texture> texture;
    std::vector<Vertex> vertices;  // node units
    std::vector<int> indices;
  };
  struct LayerDraw {
    bool visible = true;
    std::vector<Batch> batches;
  };
  void buildBatches();
  void addTile(LayerDraw& layer, const TileLayerData& data, int column, int row, uint32_t raw);
  Batch& batchFor(LayerDraw& layer, Texture* texture);

  TileMapData map_;
  std::string fileName_;
  bool loaded_ = false;
  bool built_ = false;
  std::vector<LayerDraw> layers_;
  std::vector<Vertex> scratch_;
};

}  // namespace stage
