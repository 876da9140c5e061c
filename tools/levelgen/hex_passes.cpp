#include "tools/levelgen/hex_passes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "games/hex/rules/geometry.h"
#include "games/hex/rules/guide.h"
#include "games/hex/rules/progress.h"
#include "games/hex/rules/tiling.h"
#include "tools/levelgen/level_rng.h"

namespace hexgen {
namespace {

using pjlbx::BoardGrid;
using pjlbx::Cell;
using pjlbx::kBoardCols;
using pjlbx::kBoardRows;
using pjlbx::kNeighbours;
using pjlbx::kTrayCols;
using pjlbx::kTrayRows;
using pjlbx::PassData;
using pjlbx::Shape;
using pjlbx::TrayGrid;

// The level tool's random source, with the two draws the cutting needs.
struct Rng : levelgen::LevelRng {
  using LevelRng::LevelRng;
  int below(int n) { return Below(n); }
  double unit() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
};

uint64_t mix(uint64_t a, uint64_t b) { return Rng(a * 0x100000001B3ull ^ (b + 0x7F4A7C15ull)).Next(); }

// What a pass of a difficulty looks like, from its first (t = 0) to its last (t = 1).
struct Plan {
  int cells0, cells1;      // cells to fill
  int parts0, parts1;      // number of parts
  int obstacles0, obstacles1;
  int minPart, maxPart;    // cells per part
  double wander0, wander1; // 0: compact parts, 1: snaking ones
};
constexpr Plan kPlans[4] = {
    {8, 20, 3, 5, 0, 2, 2, 6, 0.0, 0.15},
    {18, 32, 4, 7, 1, 3, 3, 8, 0.35, 0.6},
    {30, 44, 6, 9, 2, 4, 3, 9, 0.5, 0.75},
    {40, 56, 8, 11, 3, 6, 3, 10, 0.75, 1.0},
};

int lerp(int a, int b, double t) { return a + static_cast<int>(std::floor((b - a) * t + 0.5)); }

std::vector<Cell> neighboursIn(const std::set<std::pair<int, int>>& set, Cell c) {
  std::vector<Cell> out;
  for (const Cell& d : kNeighbours)
    if (set.count({c.c + d.c, c.r + d.r})) out.push_back({c.c + d.c, c.r + d.r});
  return out;
}

bool connected(const std::set<std::pair<int, int>>& cells) {
  if (cells.empty()) return true;
  std::set<std::pair<int, int>> seen{*cells.begin()};
  std::vector<Cell> stack{{cells.begin()->first, cells.begin()->second}};
  while (!stack.empty()) {
    const Cell c = stack.back();
    stack.pop_back();
    for (const Cell& n : neighboursIn(cells, c))
      if (seen.insert({n.c, n.r}).second) stack.push_back(n);
  }
  return seen.size() == cells.size();
}

// A compact blob of board cells grown from near the middle.
std::set<std::pair<int, int>> growRegion(Rng& rng, int size) {
  std::set<std::pair<int, int>> region{{5, 8}};
  while (static_cast<int>(region.size()) < size) {
    std::vector<std::pair<Cell, double>> frontier;
    double total = 0;
    for (const auto& [c, r] : region)
      for (const Cell& d : kNeighbours) {
        const Cell n{c + d.c, r + d.r};
        if (!BoardGrid::hasHex(n.c, n.r) || region.count({n.c, n.r})) continue;
        const double w = 1 + 3 * neighboursIn(region, n).size();
        frontier.push_back({n, w});
        total += w;
      }
    if (frontier.empty()) break;
    double pick = rng.unit() * total;
    for (const auto& [cell, w] : frontier) {
      if ((pick -= w) <= 0) {
        region.insert({cell.c, cell.r});
        break;
      }
    }
  }
  return region;
}

// Cuts the cells into parts grown from seeds; empty when a part ends up too small or large.
std::vector<std::vector<Cell>> cut(Rng& rng, const std::set<std::pair<int, int>>& cells, int parts,
                                   int minPart, int maxPart, double wander) {
  std::vector<Cell> all;
  for (const auto& [c, r] : cells) all.push_back({c, r});
  std::map<std::pair<int, int>, int> owner;
  std::vector<std::vector<Cell>> out(parts);
  for (int p = 0; p < parts; ++p) {
    // Seeds far from each other: the best of a few random picks.
    Cell best{};
    int bestDistance = -1;
    for (int tries = 0; tries < 8; ++tries) {
      const Cell c = all[rng.below(static_cast<int>(all.size()))];
      if (owner.count({c.c, c.r})) continue;
      int d = 1 << 20;
      for (const auto& part : out)
        for (const Cell& o : part) d = std::min(d, std::abs(o.c - c.c) + std::abs(o.r - c.r));
      if (d > bestDistance) bestDistance = d, best = c;
    }
    if (bestDistance < 0) return {};
    owner[{best.c, best.r}] = p;
    out[p].push_back(best);
  }
  while (owner.size() < all.size()) {
    // The smallest part that can still grow takes a cell next to it.
    std::vector<int> order(parts);
    for (int p = 0; p < parts; ++p) order[p] = p;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return out[a].size() != out[b].size() ? out[a].size() < out[b].size() : a < b;
    });
    if (rng.unit() < 0.3) std::swap(order[0], order[rng.below(parts)]);
    bool grew = false;
    for (int p : order) {
      if (static_cast<int>(out[p].size()) >= maxPart) continue;
      std::vector<std::pair<Cell, double>> frontier;
      double total = 0;
      std::set<std::pair<int, int>> mine;
      for (const Cell& c : out[p]) mine.insert({c.c, c.r});
      for (const Cell& c : out[p])
        for (const Cell& n : neighboursIn(cells, c)) {
          if (owner.count({n.c, n.r})) continue;
          const double touching = static_cast<double>(neighboursIn(mine, n).size());
          // wander 0 favours cells that touch the part most (compact parts), 1 those that touch
          // it least (long, bent ones).
          const double w = std::pow(touching, 4 * (1 - 2 * wander));
          frontier.push_back({n, w});
          total += w;
        }
      if (frontier.empty()) continue;
      double pick = rng.unit() * total;
      for (const auto& [cell, w] : frontier)
        if ((pick -= w) <= 0 || &cell == &frontier.back().first) {
          owner[{cell.c, cell.r}] = p;
          out[p].push_back(cell);
          break;
        }
      grew = true;
      break;
    }
    if (!grew) return {};
  }
  for (const auto& part : out)
    if (static_cast<int>(part.size()) < minPart) return {};
  return out;
}

bool distinctShapes(const std::vector<std::vector<Cell>>& parts) {
  std::vector<Shape> shapes;
  for (const auto& p : parts) {
    const Shape s = pjlbx::shapeOf(p);
    if (std::find(shapes.begin(), shapes.end(), s) != shapes.end()) return false;
    shapes.push_back(s);
  }
  return true;
}

// Parts start one tray row up: the tray origin sits two rows below the lowest part row, and
// the hit test takes only touches above the origin, so a part on row 0 could be touched on its
// upper half only.
constexpr int kFirstTrayRow = 1;

// The highest tray row a part may use: the tray stays clear of the board's lowest cells.
int trayRowsFor(const BoardGrid& board) {
  int minR = kBoardRows, maxR = -1;
  for (int c = 0; c < kBoardCols; ++c)
    for (int r = 0; r < kBoardRows; ++r)
      if (board.v[c][r] > 0) minR = std::min(minR, r), maxR = std::max(maxR, r);
  return std::min(kTrayRows - 1, kFirstTrayRow + 28 - (maxR - minR));
}

bool freeAt(const TrayGrid& tray, const Shape& s, Cell at, int maxRow, bool gap) {
  for (const Cell& d : s.cells) {
    const Cell c{at.c + d.c, at.r + d.r};
    if (!TrayGrid::hasHex(c.c, c.r) || c.r > maxRow || tray.v[c.c][c.r] != 0) return false;
    if (gap)
      for (const Cell& n : kNeighbours)
        if (tray.at(c.c + n.c, c.r + n.r) != 0) return false;
  }
  return true;
}

// Packs the parts (largest first) from the bottom left, one hexagon apart when there is room.
bool packTray(TrayGrid& tray, const std::vector<std::vector<Cell>>& parts,
              const std::vector<int>& ids, int maxRow) {
  std::vector<size_t> order(parts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return parts[a].size() > parts[b].size(); });
  for (bool gap : {true, false}) {
    tray = TrayGrid{};
    bool ok = true;
    for (size_t i : order) {
      const Shape s = pjlbx::shapeOf(parts[i]);
      bool placed = false;
      for (int r = kFirstTrayRow; r <= maxRow && !placed; ++r)
        for (int c = 0; c < kTrayCols && !placed; ++c)
          if (TrayGrid::hasHex(c, r) && freeAt(tray, s, {c, r}, maxRow, gap)) {
            for (const Cell& d : s.cells) tray.v[c + d.c][r + d.r] = static_cast<int8_t>(ids[i]);
            placed = true;
          }
      if (!placed) ok = false;
      if (!ok) break;
    }
    if (ok) return true;
  }
  return false;
}

void writeBoard(PassData& pass, const std::set<std::pair<int, int>>& region,
                const std::map<std::pair<int, int>, int>& fixedTypes,
                const std::vector<std::vector<Cell>>& parts, const std::vector<int>& ids) {
  for (const auto& [c, r] : region) {
    auto it = fixedTypes.find({c, r});
    if (it != fixedTypes.end()) {
      pass.solution.v[c][r] = static_cast<int8_t>(it->second);
      pass.board.v[c][r] = pjlbx::kFixedCell;
    }
  }
  for (size_t p = 0; p < parts.size(); ++p)
    for (const Cell& cell : parts[p]) {
      pass.solution.v[cell.c][cell.r] = static_cast<int8_t>(ids[p]);
      pass.board.v[cell.c][cell.r] = pjlbx::kEmptyCell;
    }
}

std::vector<Shape> shapesOf(const std::vector<std::vector<Cell>>& parts) {
  std::vector<Shape> out;
  for (const auto& p : parts) out.push_back(pjlbx::shapeOf(p));
  return out;
}

// One pass: a board region with its obstacles, cut into parts that tile it one way only.
bool makePass(Rng& rng, const Plan& plan, double t, Pass& out) {
  const int fill = lerp(plan.cells0, plan.cells1, t);
  const int parts = lerp(plan.parts0, plan.parts1, t);
  const int obstacles = lerp(plan.obstacles0, plan.obstacles1, t + (rng.unit() - 0.5) * 0.3);
  const double wander = plan.wander0 + (plan.wander1 - plan.wander0) * t;
  std::set<std::pair<int, int>> region = growRegion(rng, fill + std::max(0, obstacles));
  std::set<std::pair<int, int>> cells = region;
  std::map<std::pair<int, int>, int> fixedTypes;
  for (int o = 0; o < obstacles; ++o) {
    for (int tries = 0; tries < 20; ++tries) {
      auto it = cells.begin();
      std::advance(it, rng.below(static_cast<int>(cells.size())));
      const auto cell = *it;
      cells.erase(it);
      if (connected(cells)) {
        // Mostly barriers; now and then a blank, a hole in the board.
        fixedTypes[cell] = rng.below(4) == 0 ? pjlbx::kTypeBlank : pjlbx::kTypeBarrier;
        break;
      }
      cells.insert(cell);
    }
  }
  for (int attempt = 0; attempt < 30; ++attempt) {
    const auto cutParts = cut(rng, cells, parts, plan.minPart, plan.maxPart, wander);
    if (cutParts.empty() || !distinctShapes(cutParts)) continue;
    PassData pass;
    std::vector<int> ids;
    for (int p = 0; p < parts; ++p) ids.push_back(pjlbx::kFirstPart + p);
    writeBoard(pass, region, fixedTypes, cutParts, ids);
    const pjlbx::TilingCount count = pjlbx::countTilings(pass.board, shapesOf(cutParts), 2);
    if (count.solutions != 1) continue;
    if (!packTray(pass.tray, cutParts, ids, trayRowsFor(pass.board))) continue;
    out.data = pass;
    out.parts = parts;
    out.cells = static_cast<int>(cells.size());
    out.effort = count.nodes;
    return true;
  }
  return false;
}

bool insideHex(pjlbx::Point p, pjlbx::Point centre, float halfW, float halfH) {
  // Well inside the hexagon, so the finger clearly points at the part.
  const float dx = std::fabs(p.x - centre.x), dy = std::fabs(p.y - centre.y);
  return dy < halfH * 0.8f && dx < (halfW - dy * halfW / (2 * halfH)) * 0.8f;
}

// The tutorial: parts 4, 7 and 8, placed so that each finger starts on its part in the tray and
// each part's place holds the point the board is drawn around.
bool makeTutorial(Rng& rng, Pass& out) {
  // The board points the tutorial board is drawn around, one inside each part's place.
  static constexpr pjlbx::Point kPlaces[3] = {{449, 779}, {317, 772}, {398, 610}};
  const int ids[3] = {pjlbx::kGuideParts[0], pjlbx::kGuideParts[1], pjlbx::kGuideParts[2]};
  for (int attempt = 0; attempt < 20000; ++attempt) {
    const auto region = growRegion(rng, 9 + rng.below(5));
    const auto parts = cut(rng, region, 3, 3, 5, 0.0);
    if (parts.empty() || !distinctShapes(parts)) continue;
    int perm[3] = {0, 1, 2};
    do {
      std::vector<int> partIds(3);
      for (int i = 0; i < 3; ++i) partIds[perm[i]] = ids[i];
      PassData pass;
      writeBoard(pass, region, {}, parts, partIds);
      const pjlbx::Point board = pjlbx::boardOrigin(720, 1280, pass.board);
      bool ends = true;
      for (int step = 0; step < 3 && ends; ++step) {
        const pjlbx::Point end = kPlaces[step];
        const pjlbx::BoardHit hit = pjlbx::hitBoard(end, board, pass.board);
        // Above the origin line, as the shipped tutorial was chosen (its file must not change).
        ends = end.y > board.y && hit.value == pjlbx::kEmptyCell &&
               pass.solution.at(hit.cell.c, hit.cell.r) == ids[step] &&
               insideHex(end, pjlbx::boardCellPosition(board, hit.cell.c, hit.cell.r), 41, 37);
      }
      if (!ends) continue;
      if (pjlbx::countTilings(pass.board, shapesOf(parts), 2).solutions != 1) continue;
      // The tray: random spots for the three parts until every finger starts on its part.
      for (int tries = 0; tries < 50000; ++tries) {
        TrayGrid tray;
        bool ok = true;
        for (int i = 0; i < 3 && ok; ++i) {
          const Shape s = pjlbx::shapeOf(parts[i]);
          const Cell at{rng.below(kTrayCols), kFirstTrayRow + rng.below(5)};
          ok = TrayGrid::hasHex(at.c, at.r) && freeAt(tray, s, at, 8, true);
          if (ok)
            for (const Cell& d : s.cells) tray.v[at.c + d.c][at.r + d.r] = static_cast<int8_t>(partIds[i]);
        }
        if (!ok) continue;
        const pjlbx::Point origin = pjlbx::trayOrigin(720, 0, tray);
        bool starts = true;
        for (int step = 0; step < 3 && starts; ++step) {
          const pjlbx::Point from = pjlbx::kFingerStarts[step];
          starts = false;
          for (const Cell& c : pjlbx::cellsOf(tray, ids[step]))
            starts = starts || insideHex(from, pjlbx::trayCellPosition(origin, c.c, c.r), 20.5f, 18.5f);
        }
        if (!starts) continue;
        pass.tray = tray;
        out.data = pass;
        out.parts = 3;
        out.cells = static_cast<int>(region.size());
        out.effort = pjlbx::countTilings(pass.board, shapesOf(parts), 2).nodes;
        return true;
      }
    } while (std::next_permutation(perm, perm + 3));
  }
  return false;
}

}  // namespace

std::vector<Pass> makeDifficulty(int difficulty, uint64_t seed, std::string* error) {
  const Plan& plan = kPlans[difficulty];
  std::vector<Pass> passes;
  const int first = difficulty == 0 ? 1 : 0;
  if (first) {
    Rng rng(mix(seed, 999));
    Pass tutorial;
    if (!makeTutorial(rng, tutorial)) {
      if (error) *error = "no tutorial pass fits the finger paths";
      return {};
    }
    passes.push_back(tutorial);
  }
  std::vector<Pass> rest;
  for (int i = first; i < pjlbx::kBuiltInPasses; ++i) {
    const double t = static_cast<double>(i) / (pjlbx::kBuiltInPasses - 1);
    bool made = false;
    for (int attempt = 0; attempt < 400 && !made; ++attempt) {
      Rng rng(mix(mix(seed, difficulty * 1000 + i), attempt));
      Pass pass;
      if (makePass(rng, plan, t, pass)) {
        rest.push_back(pass);
        made = true;
      }
    }
    if (!made) {
      if (error) *error = "difficulty " + std::to_string(difficulty + 1) + ": no pass " + std::to_string(i + 1);
      return {};
    }
  }
  // Harder as the numbers rise: by search effort, then size.
  std::stable_sort(rest.begin(), rest.end(), [](const Pass& a, const Pass& b) {
    if (a.effort != b.effort) return a.effort < b.effort;
    return a.cells < b.cells;
  });
  passes.insert(passes.end(), rest.begin(), rest.end());
  return passes;
}

}  // namespace hexgen
