// The game's own pass reader (TMX through the engine's tile-map reader) on the shipped passes
// and on files it must refuse with an error rather than a board that cannot be won.
#include <gtest/gtest.h>

#include "games/hex/adapters/pass_map.h"
#include "games/hex/rules/hex_grid.h"

namespace {

// Runs the pass reader over the 240 shipped files and over small maps built in memory. In the
// second case map() wraps the cells of smallCsv() in XML, stage::parseTileMap turns that into tile
// data, and passFromTileMap turns the tile data into board and tray. Keeping the last two steps
// apart shows which of them refuses a map.
const std::string kPasses = std::string(TESSERA_SOURCE_DIR) + "/content/levels/hex/levelsLayer/pass/";

// The tile set has a single tile, so a cell is either 0 for nothing or 1 for that tile; tileProps
// decides which type it carries.
std::string map(const std::string& layerName, int width, int height, const std::string& csv,
                const std::string& tileProps = R"(<property name="type" type="int" value="2"/>)") {
  return R"(<?xml version="1.0"?><map orientation="orthogonal" width=")" + std::to_string(width) +
         R"(" height=")" + std::to_string(height) + R"(" tilewidth="16" tileheight="16">
<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="1" columns="1">
<image source="block.png" width="16" height="16"/><tile id="0"><properties>)" + tileProps +
         R"(</properties></tile></tileset><layer name=")" + layerName + R"(" width=")" + std::to_string(width) +
         R"(" height=")" + std::to_string(height) + R"("><data encoding="csv">)" + csv + "</data></layer></map>";
}

// A 19 x 36 layer with one tile at board cell (5, 8) and tray cells (3, 1) and (3, 3).
std::string smallCsv() {
  std::string csv;
  for (int row = 0; row < 36; ++row)
    for (int col = 0; col < 19; ++col) {
      // File rows count from the top, board and tray rows from the bottom. Board row 8 is file row
      // 16 - 8 = 8, and tray rows 1 and 3 are file rows 34 and 32.
      const bool tile = (row == 16 - 8 && col == 5) || (row == 35 - 1 && col == 3) || (row == 35 - 3 && col == 3);
      csv += std::string(tile ? "1" : "0") + (row == 35 && col == 18 ? "" : ",");
    }
  return csv;
}

TEST(HexPassFile, EveryShippedPassReads) {
  for (int level = 1; level <= 4; ++level)
    for (int pass = 1; pass <= 60; ++pass) {
      const std::string name = kPasses + std::to_string(level) + "_" + std::to_string(pass) + ".tmx";
      pjlbx::PassData data;
      ASSERT_TRUE(pjlbx::loadPassFile(name, data)) << name;
      // The tray holds as many hexagons as the board has cells to fill.
      int tray = 0, empty = 0;
      for (const auto& column : data.tray.v)
        for (int8_t v : column) tray += v != 0;
      // Only cells still to be filled count here, so fixed cells do not upset the balance with the
      // tray.
      for (const auto& column : data.board.v)
        for (int8_t v : column) empty += v == pjlbx::kEmptyCell;
      EXPECT_EQ(tray, empty) << name;
    }
}

TEST(HexPassFile, MissingFilesLayersAndTypesGiveNothing) {
  pjlbx::PassData data;
  EXPECT_FALSE(pjlbx::loadPassFile(kPasses + "9_9.tmx", data));
  stage::TileMapData parsed;
  std::string error;
  struct Case {
    const char* what;
    std::string xml;
  } cases[] = {
      {"other layer name", map("otherLayer", 19, 36, smallCsv())},
      {"no type property", map("addLayer", 19, 36, smallCsv(), R"(<property name="kind" value="2"/>)")},
      {"type not a number", map("addLayer", 19, 36, smallCsv(), R"(<property name="type" value="two"/>)")},
      {"type out of range", map("addLayer", 19, 36, smallCsv(), R"(<property name="type" type="int" value="13"/>)")},
  };
  for (const Case& c : cases) {
    // Parsing has to succeed, so that the refusal below comes from passFromTileMap.
    ASSERT_TRUE(stage::parseTileMap(c.xml, "levelsLayer/pass/x.tmx", parsed, {}, &error)) << c.what << error;
    // A leftover value is planted so that the comparison with a fresh PassData proves a refused
    // map also clears the old contents.
    data.board.v[5][8] = 9;
    error.clear();
    EXPECT_FALSE(pjlbx::passFromTileMap(parsed, data, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(data, pjlbx::PassData{}) << c.what;
  }
  // The same map with the right layer and type is accepted, so each case above fails for its one
  // change.
  ASSERT_TRUE(stage::parseTileMap(map("addLayer", 19, 36, smallCsv()), "x.tmx", parsed, {}, &error));
  EXPECT_TRUE(pjlbx::passFromTileMap(parsed, data, &error)) << error;
  // A board tile of type 2 becomes a cell to fill, while the tray keeps the type itself.
  EXPECT_EQ(data.board.v[5][8], pjlbx::kEmptyCell);
  EXPECT_EQ(data.tray.v[3][1], 2);
}

}  // namespace
