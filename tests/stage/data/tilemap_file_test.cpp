/*
 * Builds small tile maps as XML text and checks what the parser makes of them. Helpers encode one
 * fixed grid of cells as CSV, base64, zlib or gzip, `mapWith` wraps the result in a complete map,
 * and `expectTheCells` compares the parsed layer with the same grid. Further tests cover
 * properties and objects, the place of a tile in its picture, tile sets kept in files of their
 * own, and path joining. Damaged maps must fail with one logged line and leave the map empty.
 */
#include "stage/data/tilemap_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "stage/data/file_utils.h"
#include "temp_dir.h"

namespace {

using namespace stage;

// Packs three bytes into 24 bits and writes them as four characters of six bits each, highest
// first. The casts to uint8_t matter: where char is signed, a byte of 0x80 or more would otherwise
// spread its sign over the neighbouring bits.
std::string base64(const std::string& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8 | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += abc[(v >> s) & 63];
  }
  // One byte left over fills two characters and two are padded; two bytes left over fill three and
  // one is padded. The 20 bytes of the short case below end in the second way, while the 48 bytes
  // of the full grid need no padding.
  if (i + 1 == bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8;
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += abc[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// Writes the lowest byte first whatever the machine's own byte order, so 8 becomes 08 00 00 00.
// Flip bits in the high byte survive because the whole 32-bit cell is written.
std::string littleEndian(const std::vector<uint32_t>& cells) {
  std::string out;
  for (uint32_t c : cells) {
    for (int b = 0; b < 4; ++b) out += char((c >> (8 * b)) & 0xFF);
  }
  return out;
}

// windowBits 15: zlib wrapper, 31: gzip wrapper.
std::string deflated(const std::string& raw, int windowBits) {
  // Zeroed allocator fields make zlib use its own default memory functions.
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // `Z_FINISH` completes in a single call only if the output has room for the entire stream, hence
  // the buffer sized from `deflateBound`. It is cut to the bytes really written afterwards.
  std::string out(deflateBound(&z, raw.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = uInt(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A 4 x 3 map: tiles of a two-row strip, one flipped, some empty.
const std::vector<uint32_t> kCells = {1, 2, 0, 3,  //
                                      0, 4, 5, 6,  //
                                      7, 0, 8 | kTileFlipX, 1};

// A row ends after every fourth cell, where i % 4 is 3, and its line break follows the comma. The
// last cell gets no comma, so the text holds exactly 12 values, and a flipped cell appears as the
// full decimal number with its flag included.
std::string csvData() {
  std::string s = "\n";
  for (size_t i = 0; i < kCells.size(); ++i) {
    s += std::to_string(kCells[i]);
    if (i + 1 < kCells.size()) s += (i % 4 == 3) ? ",\n" : ",";
  }
  return s + "\n";
}

// Places the given data element in the only layer. An empty tileset argument selects the built-in
// set, whose picture size fits its layout: 1 + 4 * 32 + 3 * 2 = 135 wide and 1 + 2 * 16 + 2 = 35
// high.
std::string mapWith(const std::string& dataElement, const std::string& tileset = "") {
  std::string ts = tileset.empty() ? R"(
 <tileset firstgid="1" name="hex" tilewidth="32" tileheight="16" spacing="2" margin="1" tilecount="8" columns="4">
  <image source="../tiles/hex.png" width="135" height="35"/>
  <tile id="0"><properties><property name="type" type="int" value="1"/></properties></tile>
  <tile id="3"><properties><property name="type" type="int" value="7"/><property name="note">two
lines</property></properties></tile>
 </tileset>)" : tileset;
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="32" tileheight="16" infinite="0">
 <properties><property name="difficulty" type="int" value="3"/></properties>)" +
         ts + R"(
 <layer id="1" name="addLayer" width="4" height="3" opacity="0.5">
  <properties><property name="solid" type="bool" value="true"/></properties>
  )" + dataElement + R"(
 </layer>
 <objectgroup id="2" name="marks">
  <object id="1" name="start" type="spawn" x="8" y="24" width="16" height="8"><properties><property name="hp" value="9"/></properties></object>
  <object id="2" name="area" x="0" y="0"><polygon points="0,0 32,0 16,-12.5"/></object>
 </objectgroup>
</map>)";
}

void expectTheCells(const TileMapData& map) {
  // A failed ASSERT here leaves this helper but not the test that called it.
  ASSERT_EQ(map.layers.size(), 1u);
  const TileLayerData& layer = map.layers[0];
  EXPECT_EQ(layer.name, "addLayer");
  ASSERT_EQ(layer.cells.size(), kCells.size());
  EXPECT_EQ(layer.gidAt(0, 0), 1u);
  EXPECT_EQ(layer.gidAt(3, 0), 3u);
  EXPECT_EQ(layer.gidAt(2, 0), 0u);
  // Arguments are column, then row, and cells are stored row by row: (1, 1) is index 1 * 4 + 1 =
  // 5, which holds 4.
  EXPECT_EQ(layer.gidAt(1, 1), 4u);
  EXPECT_EQ(layer.gidAt(2, 2), 8u) << "flip bits are not part of the id";
  EXPECT_EQ(layer.rawAt(2, 2), 8u | kTileFlipX);
  EXPECT_EQ(layer.gidAt(4, 0), 0u) << "outside the layer";
  EXPECT_EQ(layer.gidAt(0, -1), 0u);
}

// The five spellings carry the same 12 cells, so a difference between cases can come only from
// decoding.
TEST(TileMapFile, EveryLayerEncodingGivesTheSameCells) {
  const std::string raw = littleEndian(kCells);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"csv", R"(<data encoding="csv">)" + csvData() + "</data>"},
      {"base64", R"(<data encoding="base64">)" + base64(raw) + "</data>"},
      {"base64 zlib", R"(<data encoding="base64" compression="zlib">
   )" + base64(deflated(raw, 15)) + "\n  </data>"},
      {"base64 gzip", R"(<data encoding="base64" compression="gzip">)" + base64(deflated(raw, 31)) + "</data>"},
      {"xml tiles", [] {
         std::string s = "<data>";
         for (uint32_t c : kCells) s += "<tile gid=\"" + std::to_string(c) + "\"/>";
         return s + "</data>";
       }()},
  };
  for (const auto& [label, data] : cases) {
    SCOPED_TRACE(label);
    TileMapData map;
    std::string error;
    ASSERT_TRUE(parseTileMap(mapWith(data), "levelsLayer/pass/1_1.tmx", map, {}, &error)) << error;
    EXPECT_EQ(map.width, 4);
    EXPECT_EQ(map.height, 3);
    EXPECT_EQ(map.tileWidth, 32);
    expectTheCells(map);
  }
}

TEST(TileMapFile, TilePropertiesMapAndLayerPropertiesAndObjectsAreRead) {
  TileMapData map;
  ASSERT_TRUE(parseTileMap(mapWith(R"(<data encoding="csv">)" + csvData() + "</data>"),
                           "levelsLayer/pass/1_1.tmx", map));
  // Cells count from firstgid while tile elements count from 0. With firstgid 1, cell value 1 is
  // tile id 0 and cell value 4 is tile id 3.
  EXPECT_EQ(map.tilePropertyInt(1, "type", -1), 1);
  EXPECT_EQ(map.tilePropertyInt(4, "type", -1), 7);
  // Flip bits have to be stripped before the lookup, or a mirrored tile would lose its properties.
  EXPECT_EQ(map.tilePropertyInt(4 | kTileFlipY, "type", -1), 7);
  EXPECT_EQ(map.tileProperty(4, "note"), "two\nlines");
  EXPECT_EQ(map.tilePropertyInt(2, "type", -1), -1) << "a tile without properties";
  EXPECT_EQ(map.tilePropertyInt(0, "type", -1), -1) << "no tile";
  EXPECT_EQ(map.tilePropertyInt(99, "type", -1), -1) << "an id no set holds";
  EXPECT_EQ(propertyInt(map.properties, "difficulty"), 3);
  EXPECT_TRUE(propertyBool(map.layers[0].properties, "solid"));
  EXPECT_FLOAT_EQ(map.layers[0].opacity, 0.5f);

  ASSERT_EQ(map.tileSets.size(), 1u);
  const TileSetData& ts = map.tileSets[0];
  EXPECT_EQ(ts.image, "levelsLayer/tiles/hex.png") << "the picture is found beside the map";
  int x, y, w, h;
  // `tileRect` takes the number within the set. With four columns, 5 is column 1, row 1, which
  // puts it at x = 1 + 34 = 35 and y = 1 + 18 = 19.
  ASSERT_TRUE(ts.tileRect(5, x, y, w, h));
  EXPECT_EQ(x, 1 + 1 * (32 + 2));
  EXPECT_EQ(y, 1 + 1 * (16 + 2));
  EXPECT_EQ(w, 32);
  EXPECT_FALSE(ts.tileRect(8, x, y, w, h)) << "past the tile count";

  const MapObjectGroup* marks = map.objectGroup("marks");
  ASSERT_NE(marks, nullptr);
  ASSERT_EQ(marks->objects.size(), 2u);
  EXPECT_EQ(marks->objects[0].name, "start");
  EXPECT_EQ(marks->objects[0].type, "spawn");
  EXPECT_FLOAT_EQ(marks->objects[0].y, 24);
  EXPECT_EQ(propertyInt(marks->objects[0].properties, "hp"), 9);
  ASSERT_EQ(marks->objects[1].points.size(), 3u);
  EXPECT_TRUE(marks->objects[1].closed);
  EXPECT_FLOAT_EQ(marks->objects[1].points[2].second, -12.5f);
}

// A tile number far past a strip that does not give its tile count (a damaged cell, or a map
// made for a larger set) names no place in the picture.
TEST(TileMapFile, TileNumbersFarPastTheStripHaveNoPlaceInThePicture) {
  // One column of 32-pixel tiles in a picture 64 high has room for numbers 0 and 1 only.
  TileSetData ts;
  ts.tileWidth = ts.tileHeight = 32;
  ts.columns = 1;
  ts.imageWidth = 32;
  ts.imageHeight = 64;
  int x = 0, y = 0, w = 0, h = 0;
  EXPECT_TRUE(ts.tileRect(1, x, y, w, h));
  EXPECT_EQ(y, 32);
  // 2 is the first number past the picture. The others overflow if multiplied in 32 bits:
  // 134217727 * 32 wraps to -32, a row that a plain upper bound would let through.
  for (int id : {2, 134217727, 536870911, 2147483647}) {
    EXPECT_FALSE(ts.tileRect(id, x, y, w, h)) << id;
  }
  ts.columns = 2147483647;
  ts.imageWidth = 0;  // the picture not measured yet: the place must still be one it could have
  EXPECT_TRUE(ts.tileRect(5, x, y, w, h));
  // The step between columns is now 32 + 2147483615 = 2147483647, so column 5 starts far beyond
  // what an int can hold.
  ts.spacing = 2147483647 - 32;
  EXPECT_FALSE(ts.tileRect(5, x, y, w, h));
}

TEST(TileMapFile, ExternalTileSetsAreReadFromBesideTheMap) {
  stagetest::TempDir dir;
  FileUtils::createDirectory(dir.file("res/pass"));
  std::ofstream(dir.file("res/pass/set.tsx")) << R"(<?xml version="1.0"?>
<tileset name="ext" tilewidth="32" tileheight="16" tilecount="8" columns="4">
 <image source="ext.png" width="128" height="32"/>
 <tile id="2"><properties><property name="type" value="5"/></properties></tile>
</tileset>)";
  std::ofstream(dir.file("res/pass/m.tmx"))
      << mapWith(R"(<data encoding="csv">)" + csvData() + "</data>",
                 R"(<tileset firstgid="1" source="set.tsx"/>)");
  // Root and search paths belong to a shared instance, so both are set here rather than taken as
  // an earlier test left them.
  FileUtils::instance().setResourceRoot(dir.file("res"));
  FileUtils::instance().setSearchPaths({});
  TileMapData map;
  std::string error;
  ASSERT_TRUE(loadTileMapFile("pass/m.tmx", map, &error)) << error;
  // Tile id 2 in the external set plus the map's firstgid of 1 makes cell value 3. The set file
  // itself has no firstgid.
  EXPECT_EQ(map.tilePropertyInt(3, "type"), 5);
  EXPECT_EQ(map.tileSets[0].image, "pass/ext.png");
  expectTheCells(map);

  std::ofstream(dir.file("res/pass/n.tmx"))
      << mapWith(R"(<data encoding="csv">)" + csvData() + "</data>",
                 R"(<tileset firstgid="1" source="missing.tsx"/>)");
  // The map still holds the first file's content, so the check for emptiness shows that a failed
  // load also clears it.
  EXPECT_FALSE(loadTileMapFile("pass/n.tmx", map, &error));
  EXPECT_NE(error.find("pass/missing.tsx"), std::string::npos) << error;
  EXPECT_TRUE(map.empty());
}

TEST(TileMapFile, DamagedMapsFailWithOneErrorNamingTheFileAndLeaveNothing) {
  const std::string raw = littleEndian(kCells);
  // A mebibyte of zeros packs into a tiny stream, yet the 4 x 3 layer has room for just 48 bytes.
  // The parser must refuse the surplus.
  std::string bomb = deflated(std::string(1 << 20, '\0'), 15);
  std::string truncated = deflated(raw, 15);
  truncated.resize(truncated.size() / 2);
  // The cases go from broken XML through cell data that is too short, too long or unreadable to
  // maps of an unsupported kind or size. 99999999999 does not fit 32 bits, 4096 x 4096 would ask
  // for 16777216 cells, and a firstgid of 0 collides with the value for an empty cell.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not xml", "<map width=\"4\""},
      {"wrong root", "<level/>"},
      {"csv short", mapWith(R"(<data encoding="csv">1,2,3</data>)")},
      {"csv junk", mapWith(R"(<data encoding="csv">1,2,x,4,5,6,7,8,9,10,11,12</data>)")},
      {"csv too long", mapWith(R"(<data encoding="csv">)" + csvData() + ",1</data>")},
      {"csv huge id", mapWith(R"(<data encoding="csv">99999999999,2,0,3,0,4,5,6,7,0,8,1</data>)")},
      {"base64 short", mapWith(R"(<data encoding="base64">)" + base64(raw.substr(0, 20)) + "</data>")},
      {"base64 junk", mapWith(R"(<data encoding="base64">AAAA$AAA</data>)")},
      {"zlib truncated", mapWith(R"(<data encoding="base64" compression="zlib">)" + base64(truncated) + "</data>")},
      {"zlib bomb", mapWith(R"(<data encoding="base64" compression="zlib">)" + base64(bomb) + "</data>")},
      {"zlib garbage", mapWith(R"(<data encoding="base64" compression="zlib">)" + base64("not compressed at all") + "</data>")},
      {"zstd", mapWith(R"(<data encoding="base64" compression="zstd">AAAA</data>)")},
      {"no data", mapWith("")},
      {"isometric", R"(<map orientation="isometric" width="1" height="1" tilewidth="1" tileheight="1"/>)"},
      {"infinite", R"(<map orientation="orthogonal" infinite="1" width="1" height="1" tilewidth="1" tileheight="1"/>)"},
      {"zero size", R"(<map width="0" height="3" tilewidth="32" tileheight="16"/>)"},
      {"negative size", R"(<map width="-4" height="3" tilewidth="32" tileheight="16"/>)"},
      {"too many cells", R"(<map width="4096" height="4096" tilewidth="1" tileheight="1">
         <layer name="a" width="4096" height="4096"><data encoding="csv">0</data></layer></map>)"},
      {"bad tileset", mapWith(R"(<data encoding="csv">)" + csvData() + "</data>",
                              R"(<tileset firstgid="0" tilewidth="32" tileheight="16"/>)")},
  };
  for (const auto& [label, xml] : cases) {
    SCOPED_TRACE(label);
    TileMapData map;
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parseTileMap(xml, "levelsLayer/pass/bad.tmx", map, {}, &error));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("levelsLayer/pass/bad.tmx"), std::string::npos) << log;
  }
}

// Joining works on the text alone. Each ".." removes one folder of the map's path, "." vanishes
// and an absolute path stays as it is; a ".." with no folder left to remove is kept, as in the
// last line.
TEST(TileMapFile, PathsJoinToTheMapsFolder) {
  EXPECT_EQ(joinTileMapPath("a/b/map.tmx", "t.png"), "a/b/t.png");
  EXPECT_EQ(joinTileMapPath("a/b/map.tmx", "../t.png"), "a/t.png");
  EXPECT_EQ(joinTileMapPath("map.tmx", "./x/./t.png"), "x/t.png");
  EXPECT_EQ(joinTileMapPath("/data/hex_update/1_1.tmx", "../tiles/t.png"), "/data/tiles/t.png");
  EXPECT_EQ(joinTileMapPath("a/map.tmx", "/abs/t.png"), "/abs/t.png");
  EXPECT_EQ(joinTileMapPath("map.tmx", "../up.png"), "../up.png");
}

}  // namespace
