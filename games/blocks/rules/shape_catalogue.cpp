/*
 * Holds the table of pieces and turns its rows into ShapeDef values ready for fitting and placing.
 * ShapeById looks a row up, has ParseCells read its cell text, then derives the extents and the
 * family list; NextShapeId steps through that list. Each call to ShapeById parses and allocates
 * afresh, so callers own their copy.
 */
#include "games/blocks/rules/shape_catalogue.h"

#include <algorithm>
#include <charconv>

namespace freeblock {

// Row order matters: id n must sit at index n - 1 for ShapeById, and the order inside a family is
// the order NextShapeId steps through. The first cell of each text is the anchor, so reordering
// cells changes where a piece lands.
const std::array<ShapeRow, kShapeCount>& Myshape() {
  static const std::array<ShapeRow, kShapeCount> rows = {{
      {1, 0, 1, "0_0", 4, 0},
      {2, 1, 1, "0_0,0_1", 3, 0},
      {3, 1, 2, "0_0,1_0", 3, 0},
      {4, 2, 1, "0_0,0_1,0_2", 1, 0},
      {5, 2, 2, "0_0,1_0,2_0", 1, 0},
      {6, 3, 1, "0_0,0_1,1_0", 2, 0},
      {7, 3, 2, "0_0,1_0,1_1", 2, 0},
      {8, 3, 3, "0_1,1_0,1_1", 2, 0},
      {9, 3, 4, "0_0,0_1,1_1", 2, 0},
      {10, 4, 1, "0_0,0_1,1_0,1_1", 4, 0},
      {11, 5, 1, "0_0,0_1,0_2,0_3", 3, 0},
      {12, 5, 2, "0_0,1_0,2_0,3_0", 3, 0},
      {13, 6, 1, "0_0,0_1,1_1,1_2", 5, 0},
      {14, 6, 2, "0_1,1_0,1_1,2_1", 5, 0},
      {15, 7, 1, "0_1,0_2,1_0,1_1", 2, 0},
      {16, 7, 2, "0_0,1_0,1_1,2_1", 2, 0},
      {17, 8, 1, "0_0,0_1,0_2,1_0", 1, 0},
      {18, 8, 2, "0_0,1_0,2_0,2_1", 1, 0},
      {19, 8, 3, "0_2,1_0,1_1,1_2", 1, 0},
      {20, 8, 4, "0_0,0_1,1_1,2_1", 1, 0},
      {21, 9, 1, "0_0,1_0,1_1,1_2", 2, 0},
      {22, 9, 2, "0_1,1_1,2_0,2_1", 2, 0},
      {23, 9, 3, "0_0,0_1,0_2,1_2", 2, 0},
      {24, 9, 4, "0_0,0_1,1_0,2_0", 2, 0},
      {25, 10, 1, "0_0,0_1,0_2,1_1", 4, 0},
      {26, 10, 2, "0_0,1_0,1_1,2_0", 4, 0},
      {27, 10, 3, "0_1,1_0,1_1,1_2", 4, 0},
      {28, 10, 4, "0_1,1_0,1_1,2_1", 4, 0},
      {29, 11, 1, "0_0,0_1,0_2,0_3,0_4", 1, 0},
      {30, 11, 2, "0_0,1_0,2_0,3_0,4_0", 1, 0},
      {31, 12, 1, "0_0,1_0,2_0,2_1,2_2", 5, 0},
      {32, 12, 2, "0_2,1_2,2_0,2_1,2_2", 5, 0},
      {33, 12, 3, "0_0,0_1,0_2,1_2,2_2", 5, 0},
      {34, 12, 4, "0_0,0_1,0_2,1_0,2_0", 5, 0},
      {35, 13, 1, "0_0,0_1,0_2,1_0,1_1,1_2,2_0,2_1,2_2", 4, 0},
      {36, 14, 1, "0_1,0_2,0_3,1_0,1_1", 4, 0},
      {37, 14, 1, "0_0,0_1,0_2,1_2,1_3", 4, 0},
      {38, 14, 1, "0_0,0_1,0_2,1_1,2_1", 4, 0},
      {39, 15, 1, "0_1,1_1,2_0", 2, 0},
      {40, 14, 1, "0_0,1_0,2_1", 2, 0},
      {41, 15, 1, "0_0,0_1,1_0,1_1,2_1", 5, 0},
      {42, 15, 1, "0_0,0_1,1_0,1_1,2_0", 5, 0},
      {43, 16, 1, "0_0,0_1,1_0,2_0,3_0", 5, 0},
      {44, 16, 1, "0_0,0_1,1_1,2_1,3_1", 5, 0},
      {45, 16, 1, "0_1,1_0,1_1,1_2,2_1", 5, 0},
  }};
  return rows;
}

bool IsShapeId(int id) { return id >= 1 && id <= kShapeCount; }

std::vector<CellOffset> ParseCells(std::string_view text) {
  std::vector<int> numbers;
  size_t i = 0;
  // The <= lets an empty text or a trailing separator yield one last empty part; i then passes the
  // size and the loop ends.
  while (i <= text.size()) {
    size_t end = text.find_first_of("_,", i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(i, end - i);
    int value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be a number, so "1x" is refused although from_chars reads the 1.
    if (!part.empty() && ec == std::errc() && ptr == part.data() + part.size() && value >= 0)
      numbers.push_back(value);
    else
      numbers.push_back(-1);
    i = end + 1;
  }
  std::vector<CellOffset> cells;
  // A number left over without a partner is dropped.
  for (size_t k = 0; k + 1 < numbers.size(); k += 2)
    if (numbers[k] >= 0 && numbers[k + 1] >= 0) cells.push_back({numbers[k], numbers[k + 1]});
  return cells;
}

std::optional<ShapeDef> ShapeById(int id) {
  if (!IsShapeId(id)) return std::nullopt;
  const ShapeRow& row = Myshape()[size_t(id - 1)];
  ShapeDef def;
  def.id = row.id;
  def.family = row.family;
  def.variant = row.variant;
  def.colour = row.colour;
  def.cells = ParseCells(row.cells);
  // Both extents start at 0; for "0_0,0_1,1_0" they become 1 and 1.
  for (const CellOffset& c : def.cells) {
    def.maxRow = std::max(def.maxRow, c.row);
    def.maxColumn = std::max(def.maxColumn, c.column);
  }
  // The whole table is searched because a family need not be contiguous: family 14 is 36, 37, 38
  // and 40, with 39 in family 15.
  for (const ShapeRow& r : Myshape())
    if (r.family == row.family) def.familyIds.push_back(r.id);
  return def;
}

int NextShapeId(int id) {
  const std::optional<ShapeDef> def = ShapeById(id);
  if (!def) return 0;
  const auto& ids = def->familyIds;
  const auto at = std::find(ids.begin(), ids.end(), id);
  // ShapeById puts the piece's own id in its family list, so the search succeeds and at + 1 is
  // valid. In family 14, 38 leads to 40 and 40 wraps to 36; a family of one returns the same id.
  const auto next = at + 1;
  return next == ids.end() ? ids.front() : *next;
}

}  // namespace freeblock
