// Every shipped pass, read with this test's own TMX reader (tinyxml2, not the game's) and
// solved by its own exact-cover search (most constrained cell first, not the game's anchor
// search): one tiling only, a tray that holds exactly the solution's parts, and the tutorial's
// finger paths on their parts.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "games/hex/rules/geometry.h"
#include "games/hex/rules/tiling.h"

namespace {

namespace fs = std::filesystem;
using CellSet = std::set<std::pair<int, int>>;

const fs::path kPassDir = fs::path(TESSERA_SOURCE_DIR) / "content/levels/hex/levelsLayer/pass";

struct PassFile {
  int width = 0, height = 0;
  std::string image;
  std::map<std::pair<int, int>, int> board;  // doubled-row cell -> type
  std::map<int, CellSet> boardParts;         // id -> board cells
  std::map<int, CellSet> trayParts;          // id -> tray cells
};

std::string attr(const tinyxml2::XMLElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v ? v : "";
}

bool readPassFile(const fs::path& path, PassFile& out, std::string& error) {
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return error = "not XML", false;
  const auto* map = doc.FirstChildElement("map");
  if (!map || attr(map, "orientation") != "orthogonal") return error = "no map", false;
  std::map<int, int> typeOfGid;
  for (const auto* ts = map->FirstChildElement("tileset"); ts; ts = ts->NextSiblingElement("tileset")) {
    const int first = ts->IntAttribute("firstgid");
    if (const auto* img = ts->FirstChildElement("image")) out.image = attr(img, "source");
    for (const auto* t = ts->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile"))
      for (const auto* p = t->FirstChildElement("properties")->FirstChildElement("property"); p;
           p = p->NextSiblingElement("property"))
        if (attr(p, "name") == "type" &&
            attr(p, "type") == "int")
          typeOfGid[first + t->IntAttribute("id")] = p->IntAttribute("value");
  }
  const tinyxml2::XMLElement* layer = nullptr;
  for (const auto* l = map->FirstChildElement("layer"); l; l = l->NextSiblingElement("layer"))
    if (attr(l, "name") == "addLayer") layer = l;
  if (!layer) return error = "no layer addLayer", false;
  out.width = layer->IntAttribute("width"), out.height = layer->IntAttribute("height");
  const auto* data = layer->FirstChildElement("data");
  if (!data || attr(data, "encoding") != "csv") return error = "not CSV", false;
  std::vector<int> gids;
  std::stringstream csv(data->GetText());
  for (std::string item; std::getline(csv, item, ',');) gids.push_back(std::stoi(item));
  if (static_cast<int>(gids.size()) != out.width * out.height) return error = "short data", false;
  for (int row = 0; row < out.height; ++row)
    for (int col = 0; col < out.width; ++col) {
      const int gid = gids[row * out.width + col];
      if (!gid) continue;
      if (!typeOfGid.count(gid)) return error = "a tile without a type", false;
      const int type = typeOfGid[gid];
      if (row < 17) {
        const int r = 16 - row;
        if (col > 10 || (col + r) % 2 != 1) return error = "a board tile off the hexagons", false;
        out.board[{col, r}] = type;
        if (type >= 2) out.boardParts[type].insert({col, r});
      } else if (row >= out.height - 19) {
        const int r = out.height - 1 - row;
        if ((col + r) % 2 != 0 || type < 2) return error = "a bad tray tile", false;
        out.trayParts[type].insert({col, r});
      } else {
        return error = "a tile between board and tray", false;
      }
    }
  return true;
}

// The shape of a cell set: cells relative to the smallest (row, column).
std::vector<std::pair<int, int>> shape(const CellSet& cells) {
  std::pair<int, int> low{1 << 20, 1 << 20};
  for (const auto& [c, r] : cells) low = std::min(low, std::pair{r, c});
  std::vector<std::pair<int, int>> out;
  for (const auto& [c, r] : cells) out.push_back({c - low.second, r - low.first});
  std::sort(out.begin(), out.end());
  return out;
}

bool connected(const CellSet& cells) {
  static const int kNb[6][2] = {{0, 2}, {1, 1}, {1, -1}, {0, -2}, {-1, -1}, {-1, 1}};
  CellSet seen{*cells.begin()};
  std::vector<std::pair<int, int>> stack{*cells.begin()};
  while (!stack.empty()) {
    auto [c, r] = stack.back();
    stack.pop_back();
    for (const auto& d : kNb)
      if (cells.count({c + d[0], r + d[1]}) && seen.insert({c + d[0], r + d[1]}).second)
        stack.push_back({c + d[0], r + d[1]});
  }
  return seen.size() == cells.size();
}

// Exact cover: every placement of every part by translation; the cell with the fewest
// placements left is covered first. Counts tilings up to 2.
int countTilings(const CellSet& fill, const std::vector<std::vector<std::pair<int, int>>>& parts) {
  std::vector<std::pair<int, std::vector<std::pair<int, int>>>> placements;  // part, cells
  for (size_t p = 0; p < parts.size(); ++p)
    for (int dc = -20; dc <= 20; ++dc)
      for (int dr = -20; dr <= 20; ++dr) {
        std::vector<std::pair<int, int>> at;
        for (const auto& [c, r] : parts[p]) at.push_back({c + dc, r + dr});
        if (std::all_of(at.begin(), at.end(), [&](auto x) { return fill.count(x) > 0; }))
          placements.push_back({static_cast<int>(p), at});
      }
  CellSet open = fill;
  std::vector<bool> used(parts.size());
  int found = 0;
  std::function<void()> search = [&] {
    if (found >= 2) return;
    if (open.empty()) {
      ++found;
      return;
    }
    std::pair<int, int> best;
    size_t fewest = SIZE_MAX;
    for (const auto& cell : open) {
      size_t n = 0;
      for (const auto& [p, at] : placements)
        if (!used[p] && std::find(at.begin(), at.end(), cell) != at.end() &&
            std::all_of(at.begin(), at.end(), [&](auto x) { return open.count(x) > 0; }))
          ++n;
      if (n < fewest) fewest = n, best = cell;
    }
    for (const auto& [p, at] : placements) {
      if (used[p] || std::find(at.begin(), at.end(), best) == at.end() ||
          !std::all_of(at.begin(), at.end(), [&](auto x) { return open.count(x) > 0; }))
        continue;
      used[p] = true;
      for (const auto& x : at) open.erase(x);
      search();
      for (const auto& x : at) open.insert(x);
      used[p] = false;
    }
  };
  search();
  return found;
}

bool insideHex(float px, float py, float cx, float cy, float halfW, float halfH) {
  const float dx = std::fabs(px - cx), dy = std::fabs(py - cy);
  return dy < halfH && dx < halfW - dy * halfW / (2 * halfH);
}

struct Summary {
  double cells = 0, parts = 0, biggest = 0;
  double compactness = 0;  // mean over parts of 3 and more cells
  int measured = 0;
};

// How close a part is to the most compact shape of its size: 0 for a chain without loops (a
// line, a bent snake), 1 for the tightest cluster. Regular parts are compact ones.
double compactness(const CellSet& cells) {
  static const int kNb[6][2] = {{0, 2}, {1, 1}, {1, -1}, {0, -2}, {-1, -1}, {-1, 1}};
  // The most neighbour pairs n hexagons can have: 3n - ceil(sqrt(12n - 3)).
  const int n = static_cast<int>(cells.size());
  const int most = 3 * n - static_cast<int>(std::ceil(std::sqrt(12.0 * n - 3) - 1e-9));
  int pairs = 0;
  for (const auto& [c, r] : cells)
    for (const auto& d : kNb) pairs += cells.count({c + d[0], r + d[1]}) > 0;
  pairs /= 2;
  return most > n - 1 ? double(pairs - (n - 1)) / (most - (n - 1)) : 0;
}

TEST(HexShippedPasses, EveryPassIsAGoodPuzzle) {
  Summary perDifficulty[4];
  for (int d = 1; d <= 4; ++d) {
    std::vector<int64_t> efforts;
    for (int p = 1; p <= 60; ++p) {
      const std::string name = std::to_string(d) + "_" + std::to_string(p) + ".tmx";
      SCOPED_TRACE(name);
      PassFile f;
      std::string error;
      ASSERT_TRUE(readPassFile(kPassDir / name, f, error)) << error;
      EXPECT_GE(f.width, 19);
      EXPECT_EQ(f.height, 36);
      EXPECT_TRUE(fs::exists(kPassDir / f.image)) << f.image;

      // The tray holds exactly the solution's parts, 2..12, each connected and of its shape.
      std::set<int> trayIds, boardIds;
      for (const auto& [id, cells] : f.trayParts) trayIds.insert(id);
      for (const auto& [id, cells] : f.boardParts) boardIds.insert(id);
      ASSERT_EQ(trayIds, boardIds);
      ASSERT_GE(trayIds.size(), 2u);
      ASSERT_LE(trayIds.size(), 11u);
      std::vector<std::vector<std::pair<int, int>>> shapes;
      for (const auto& [id, cells] : f.boardParts) {
        EXPECT_TRUE(id >= 2 && id <= 12) << id;
        EXPECT_EQ(shape(cells), shape(f.trayParts[id])) << "part " << id;
        EXPECT_TRUE(connected(cells)) << "part " << id;
        shapes.push_back(shape(cells));
      }
      // The tray: rows 1 and up (the lowest row's lower half would be out of reach), below the
      // board's lowest cell with room to spare.
      int minR = 99, maxR = -1, trayMin = 99, trayMax = -1;
      for (const auto& [cell, type] : f.board) minR = std::min(minR, cell.second), maxR = std::max(maxR, cell.second);
      for (const auto& [id, cells] : f.trayParts)
        for (const auto& [c, r] : cells) trayMin = std::min(trayMin, r), trayMax = std::max(trayMax, r);
      EXPECT_GE(trayMin, 1);
      const float boardBottom = 487 + (7.5f - (minR + maxR) / 2.0f) * 37 + 37 * minR - 37;
      const float trayTop = 177 + (trayMax - trayMin) * 18.5f + 18.5f;
      EXPECT_LT(trayTop, boardBottom) << "tray reaches the board";

      // Every tray hexagon takes a touch for its part, as the game's hit test sees it: its centre
      // and points in its upper and lower halves.
      {
        pjlbx::BoardGrid board;
        pjlbx::TrayGrid tray;
        for (const auto& [cell, type] : f.board) board.v[cell.first][cell.second] = type >= 2 ? 1 : 20;
        for (const auto& [id, cells] : f.trayParts)
          for (const auto& [c, r] : cells) tray.v[c][r] = static_cast<int8_t>(id);
        const pjlbx::Point b = pjlbx::boardOrigin(720, 1280, board), t = pjlbx::trayOrigin(720, 0, tray);
        const float ceiling = pjlbx::trayCeiling(b, board);
        const std::array<bool, pjlbx::kIdCount> placed{};
        for (const auto& [id, cells] : f.trayParts)
          for (const auto& [c, r] : cells)
            for (const float dy : {0.f, 12.f, -12.f}) {
              const pjlbx::Point at = pjlbx::trayCellPosition(t, c, r);
              EXPECT_EQ(pjlbx::hitTray({at.x, at.y + dy}, t, ceiling, tray, placed), id)
                  << "part " << id << " cell " << c << "," << r << " +" << dy;
            }
      }

      // One tiling only.
      CellSet fill;
      for (const auto& [id, cells] : f.boardParts) fill.insert(cells.begin(), cells.end());
      ASSERT_EQ(countTilings(fill, shapes), 1);

      pjlbx::BoardGrid board;
      std::vector<pjlbx::Shape> rulesShapes;
      for (const auto& cell : fill) board.v[cell.first][cell.second] = pjlbx::kEmptyCell;
      for (const auto& [id, cells] : f.boardParts) {
        std::vector<pjlbx::Cell> v;
        for (const auto& [c, r] : cells) v.push_back({c, r});
        rulesShapes.push_back(pjlbx::shapeOf(v));
      }
      efforts.push_back(pjlbx::countTilings(board, rulesShapes).nodes);

      Summary& s = perDifficulty[d - 1];
      s.cells += fill.size() / 60.0;
      s.parts += trayIds.size() / 60.0;
      for (const auto& sh : shapes) s.biggest = std::max<double>(s.biggest, sh.size());
      for (const auto& [id, cells] : f.boardParts)
        if (cells.size() >= 3) s.compactness += compactness(cells), ++s.measured;

      if (d == 1 && p == 1) {
        EXPECT_EQ(trayIds, (std::set<int>{4, 7, 8}));
        // Each finger path starts on its part in the tray and ends on its place on the board.
        const float from[3][2] = {{299, 216}, {390, 202}, {486, 176}};
        const float to[3][2] = {{449, 779}, {317, 772}, {398, 610}};
        const int ids[3] = {4, 7, 8};
        int minC = 99, maxC = -1, tMinC = 99, tMaxC = -1;
        for (const auto& [cell, type] : f.board) minC = std::min(minC, cell.first), maxC = std::max(maxC, cell.first);
        for (const auto& [id, cells] : f.trayParts)
          for (const auto& [c, r] : cells) tMinC = std::min(tMinC, c), tMaxC = std::max(tMaxC, c);
        const float bx = 50 + (5 - (minC + maxC) / 2.0f) * 62, by = 487 + (7.5f - (minR + maxR) / 2.0f) * 37;
        const float tx = 55.25f + (9.5f - (tMinC + tMaxC) / 2.0f) * 31, ty = 140 + (2 - trayMin) * 18.5f;
        for (int step = 0; step < 3; ++step) {
          bool start = false, end = false;
          for (const auto& [c, r] : f.trayParts[ids[step]])
            start = start || insideHex(from[step][0], from[step][1], tx + 31 * c, ty + 18.5f * r, 20.5f, 18.5f);
          for (const auto& [c, r] : f.boardParts[ids[step]])
            end = end || insideHex(to[step][0], to[step][1], bx + 62 * c, by + 37 * r, 41, 37);
          EXPECT_TRUE(start) << "step " << step;
          EXPECT_TRUE(end) << "step " << step;
        }
      }
    }
    // Harder as the numbers rise (the tutorial stands first whatever it costs).
    for (size_t i = 2; i < efforts.size(); ++i)
      EXPECT_LE(efforts[i - 1], efforts[i]) << "difficulty " << d << " pass " << i + 1;
  }
  // Harder difficulties: larger boards, more parts, larger and less regular parts.
  for (int d = 1; d < 4; ++d) {
    EXPECT_LT(perDifficulty[d - 1].cells, perDifficulty[d].cells) << d;
    EXPECT_LT(perDifficulty[d - 1].parts, perDifficulty[d].parts) << d;
    EXPECT_LE(perDifficulty[d - 1].biggest, perDifficulty[d].biggest) << d;
    EXPECT_LT(perDifficulty[d - 1].cells / perDifficulty[d - 1].parts,
              perDifficulty[d].cells / perDifficulty[d].parts + 0.5) << d;
    EXPECT_GT(perDifficulty[d - 1].compactness / perDifficulty[d - 1].measured,
              perDifficulty[d].compactness / perDifficulty[d].measured) << d;
  }
}

}  // namespace
