/*
 * Turns one hex pass into Tiled map text and draws the matching tile set picture. Both results are
 * built up in memory and returned as strings, so writing them to disk is left to the caller. The
 * map numbers its tiles by id plus one and the picture lays its tiles out in the same id order, so
 * the two must stay in step.
 */
#include "tools/levelgen/hex_tmx_writer.h"

#include <zlib.h>

#include <cstdint>

namespace hexgen {
namespace {

using pjlbx::kBoardCols;
using pjlbx::kBoardRows;
using pjlbx::kTrayCols;
using pjlbx::kTrayRows;

// Tile type t has the global id t + 1; 0 is no tile.
std::vector<int> layerGids(const pjlbx::PassData& pass) {
  // Both grids count rows upwards while the map counts them downwards, so rows are flipped: tray
  // row 0 lands in map row 35, from index 35 * 19 = 665. Squares outside both shapes keep 0.
  std::vector<int> gids(kMapWidth * kMapHeight, 0);
  // The board grid only tells which squares exist; the number written comes from the solution, so
  // the map shows the finished tiling.
  for (int c = 0; c < kBoardCols; ++c)
    for (int r = 0; r < kBoardRows; ++r)
      if (pass.board.v[c][r] != pjlbx::kNoCell)
        gids[(kBoardRows - 1 - r) * kMapWidth + c] = pass.solution.v[c][r] + 1;
  // Tray values of 1 and below stay 0 in the map; just the part ids from 2 up are written.
  for (int c = 0; c < kTrayCols; ++c)
    for (int r = 0; r < kTrayRows; ++r)
      if (pass.tray.v[c][r] > 1) gids[(kMapHeight - 1 - r) * kMapWidth + c] = pass.tray.v[c][r] + 1;
  return gids;
}

// Colours of the tile set: blank, barrier, then the parts 2..12.
constexpr uint32_t kTileColours[pjlbx::kIdCount] = {
    0xD8DEE6, 0x4A5563, 0xE8625C, 0xF2A23A, 0xE6C93C, 0x7CC46A, 0x3FB6A8,
    0x4C9BE8, 0x7B6FE0, 0xC56BD6, 0xE57BA8, 0x9C7A55, 0x8FA3B5};

void put32(std::string& s, uint32_t v) {
  // Highest byte first, as PNG stores its integers: 208 becomes 00 00 00 D0.
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void chunk(std::string& png, const char* type, const std::string& data) {
  put32(png, static_cast<uint32_t>(data.size()));
  // The length counts the data alone, but the checksum also covers the four type letters, so the
  // two are joined first.
  std::string body = std::string(type, 4) + data;
  png += body;
  put32(png, static_cast<uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string passToTmx(const pjlbx::PassData& pass) {
  // The sizes in this text are literals: 19, 36, 13 and 208 (13 tiles of 16 pixels) must change
  // together with the constants they repeat.
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" "
      "renderorder=\"right-down\" width=\"19\" height=\"36\" tilewidth=\"16\" tileheight=\"16\" "
      "infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n"
      " <tileset firstgid=\"1\" name=\"hex_parts\" tilewidth=\"16\" tileheight=\"16\" "
      "tilecount=\"13\" columns=\"13\">\n"
      "  <image source=\"";
  s += kTileSetImage;
  s += "\" width=\"208\" height=\"16\"/>\n";
  for (int t = 0; t < pjlbx::kIdCount; ++t)
    s += "  <tile id=\"" + std::to_string(t) +
         "\">\n   <properties>\n    <property name=\"type\" type=\"int\" value=\"" +
         std::to_string(t) + "\"/>\n   </properties>\n  </tile>\n";
  s += " </tileset>\n <layer id=\"1\" name=\"addLayer\" width=\"19\" height=\"36\">\n"
       "  <data encoding=\"csv\">\n";
  const std::vector<int> gids = layerGids(pass);
  for (int row = 0; row < kMapHeight; ++row) {
    for (int col = 0; col < kMapWidth; ++col) {
      s += std::to_string(gids[row * kMapWidth + col]);
      // A comma follows each number except the last of the whole map, also at row ends: 684
      // numbers, 683 commas.
      if (row + 1 < kMapHeight || col + 1 < kMapWidth) s += ',';
    }
    s += '\n';
  }
  s += "</data>\n </layer>\n</map>\n";
  return s;
}

std::string tileSetPng(int scale) {
  const int tile = kTilePixels * scale, w = tile * pjlbx::kIdCount, h = tile;
  std::string raw;
  for (int y = 0; y < h; ++y) {
    // Each row is this byte plus three per pixel, so scale 1 gives 16 * (1 + 3 * 208) = 10000 raw
    // bytes.
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const int t = x / tile, lx = x % tile;
      uint32_t rgb = kTileColours[t];
      const bool edge = lx < scale || lx >= tile - scale || y < scale || y >= h - scale;
      if (edge) {
        // A darker frame so neighbouring tiles stay apart in the editor.
        const uint32_t r = (rgb >> 16) * 3 / 5, g = ((rgb >> 8) & 0xFF) * 3 / 5, b = (rgb & 0xFF) * 3 / 5;
        rgb = (r << 16) | (g << 8) | b;
      }
      raw.push_back(static_cast<char>(rgb >> 16));
      raw.push_back(static_cast<char>((rgb >> 8) & 0xFF));
      raw.push_back(static_cast<char>(rgb & 0xFF));
    }
  }
  // Stored (level 0) deflate blocks: the same bytes from every zlib version.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  // size goes in as the room in the buffer and comes back as the packed length, which the resize
  // then cuts to.
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 0);
  packed.resize(size);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  put32(header, static_cast<uint32_t>(w));
  put32(header, static_cast<uint32_t>(h));
  // The explicit length is needed because the zero bytes would otherwise end the string early.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

}  // namespace hexgen
