// Tile maps drawn from their tile set and asked what lies in a cell.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "stage/data/file_utils.h"
#include "stage/layer.h"
#include "stage/ui/tile_map_node.h"
#include "tests/stage/data/temp_dir.h"
#include "ui_fixture.h"

namespace {

using namespace stage;

// Draws a small tile map and checks both its pixels and what it answers about its cells. The
// fixture writes the map text to a temporary resource folder and puts the strip picture in the
// texture cache under maps/strip.png, the name the map's image entry leads to; both must be in
// place before a map is loaded and drawn. Columns count from the left and rows from the top, while
// positions in the map have y pointing up.
const Color4B kRed(220, 0, 0, 255), kGreen(0, 220, 0, 255), kBlue(0, 0, 220, 255);
const Color4B kBackground(255, 255, 255, 255);

// Two 8 x 8 tiles side by side: tile 0 red on its left half and green on its right, tile 1 blue.
Texture* stripTexture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<uint32_t*>(s->pixels);
  auto argb = [](Color4B c) { return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; };
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels.
      px[y * (s->pitch / 4) + x] = argb(x < 4 ? kRed : x < 8 ? kGreen : kBlue);
    }
  }
  return Texture::createFromSurface(s, "maps/strip.png");
}

// With firstgid 1, cell value 1 is tile 0, 2 is tile 1 and 0 is an empty cell. 2147483649 is
// 0x80000001: the top bit flips the tile sideways and the rest is gid 1. The tile id in the tile
// set is local, so type 7 belongs to gid 2.
const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="3" height="2" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="strip" tilewidth="8" tileheight="8" tilecount="2" columns="2">
  <image source="strip.png" width="16" height="8"/>
  <tile id="1"><properties><property name="type" type="int" value="7"/></properties></tile>
 </tileset>
 <layer name="addLayer" width="3" height="2">
  <data encoding="csv">1,2,0,
2147483649,0,2</data>
 </layer>
 <layer name="top" width="3" height="2" visible="0"><data encoding="csv">2,2,2,2,2,2</data></layer>
</map>)";

class TileMapNodeTest : public stagetest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    scene()->addChild(LayerColor::create(kBackground), -100);
    TextureCache::instance().add("maps/strip.png", stripTexture());
    std::filesystem::create_directories(dir.file("res/maps"));
    // The unnamed stream closes at the end of the statement, so the file is complete before a test
    // loads it.
    std::ofstream(dir.file("res/maps/1_1.tmx")) << kMap;
    FileUtils::instance().setResourceRoot(dir.file("res"));
    FileUtils::instance().setSearchPaths({});
  }
  stagetest::TempDir dir;
};

TEST_F(TileMapNodeTest, TilesAreDrawnInTheirCellsWithTheirFlips) {
  TileMapNode* map = TileMapNode::create("maps/1_1.tmx");
  ASSERT_TRUE(map->loaded());
  EXPECT_EQ(map->size(), Size(24, 16));
  map->setPosition(100, 100);
  map->setScale(4);  // every tile 32 x 32 on screen
  scene()->addChild(map);
  draw();
  // Top row (world y 132..164): red|green, blue, nothing.
  expectColor(pixel(108, 148), kRed);
  // The first tile spans x 100..132 in halves 16 wide, so 108 and 124 fall one in each half.
  expectColor(pixel(124, 148), kGreen);
  expectColor(pixel(148, 148), kBlue);
  expectColor(pixel(180, 148), kBackground);
  // Bottom row (y 100..132): the flipped tile shows green|red, then nothing, then blue.
  expectColor(pixel(108, 116), kGreen);
  expectColor(pixel(124, 116), kRed);
  expectColor(pixel(148, 116), kBackground);
  expectColor(pixel(180, 116), kBlue);

  // This layer holds gid 2 in all six cells, so the cell addLayer leaves empty turns blue.
  map->setLayerVisible("top", true);
  draw();
  {
    SCOPED_TRACE("a layer hidden in the file can be shown");
    expectColor(pixel(180, 148), kBlue);
  }
  map->setLayerVisible("top", false);
}

TEST_F(TileMapNodeTest, CellsAnswerTheirTileAndItsProperties) {
  TileMapNode* map = TileMapNode::create("maps/1_1.tmx");
  EXPECT_EQ(map->gidAt("addLayer", 0, 0), 1u);
  EXPECT_EQ(map->gidAt("addLayer", 1, 0), 2u);
  EXPECT_EQ(map->gidAt("addLayer", 0, 1), 1u) << "without the flip bit";
  EXPECT_EQ(map->gidAt("addLayer", 2, 0), 0u);
  // Column 3 is past the last column, 2, and reads as empty.
  EXPECT_EQ(map->gidAt("addLayer", 3, 0), 0u);
  EXPECT_EQ(map->gidAt("noLayer", 0, 0), 0u);
  EXPECT_EQ(map->propertyIntAt("addLayer", 2, 1, "type", -1), 7);
  EXPECT_EQ(map->propertyIntAt("addLayer", 0, 0, "type", -1), -1);
  EXPECT_EQ(map->propertyIntAt("addLayer", 2, 0, "type", -1), -1);
  EXPECT_EQ(map->cellCenter(0, 0), Vec2(4, 12));
  int c = -1, r = -1;
  // 20 / 8 gives column 2, and y 3 lies in the lowest 8 units, which is row 1.
  ASSERT_TRUE(map->cellAt(Vec2(20, 3), c, r));
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 1);
  EXPECT_FALSE(map->cellAt(Vec2(25, 3), c, r));
}

TEST_F(TileMapNodeTest, AMapThatCannotBeReadDrawsNothing) {
  std::ofstream(dir.file("res/maps/bad.tmx")) << "<map width=\"3\"";
  // The capture starts before the maps are created, since the failed loads are logged there.
  testing::internal::CaptureStderr();
  TileMapNode* bad = TileMapNode::create("maps/bad.tmx");
  TileMapNode* missing = TileMapNode::create("maps/none.tmx");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(bad->loaded());
  EXPECT_FALSE(missing->loaded());
  EXPECT_NE(log.find("maps/bad.tmx"), std::string::npos);
  EXPECT_NE(log.find("maps/none.tmx"), std::string::npos);
  EXPECT_EQ(bad->gidAt("addLayer", 0, 0), 0u);
  scene()->addChild(bad);
  draw();
  expectColor(pixel(100, 100), kBackground);
}

TEST_F(TileMapNodeTest, AMissingTileSetPictureLeavesItsTilesOut) {
  // The resource folder holds no strip.png, so the picture cannot be found once it leaves the
  // cache.
  TextureCache::instance().remove("maps/strip.png");
  testing::internal::CaptureStderr();
  TileMapNode* map = TileMapNode::create("maps/1_1.tmx");
  map->setPosition(100, 100);
  map->setScale(4);
  scene()->addChild(map);
  // Two draws show that the missing picture is logged once, not on each draw.
  draw();
  draw();
  std::string log = testing::internal::GetCapturedStderr();
  expectColor(pixel(108, 148), kBackground);
  size_t first = log.find("maps/strip.png");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("maps/strip.png", first + 1), std::string::npos) << log;
  EXPECT_EQ(map->gidAt("addLayer", 1, 0), 2u) << "the cells are still known";
}

}  // namespace
