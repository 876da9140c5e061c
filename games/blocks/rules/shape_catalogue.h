#pragma once
// The piece catalogue: 45 polyominoes in 17 families, each with its cells as offsets from the
// piece's own origin (row offsets grow upward on screen, column offsets to the right) and one of
// the five cell colours.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace freeblock {

constexpr int kRows = 10;
constexpr int kColumns = 10;
constexpr int kCellCount = kRows * kColumns;
constexpr int kShapeCount = 45;
constexpr int kColourCount = 5;

struct CellOffset {
  int row = 0;
  int column = 0;
  friend bool operator==(const CellOffset&, const CellOffset&) = default;
};

// One row of the catalogue as it is written down.
struct ShapeRow {
  int id;
  int family;
  int variant;
  const char* cells;  // "row_column" pairs joined by commas
  int colour;         // 1..5
  int reserved;
};

const std::array<ShapeRow, kShapeCount>& Myshape();

// A piece ready to be placed: the catalogue row with its cells parsed.
struct ShapeDef {
  int id = 0;
  int family = 0;
  int variant = 0;
  int colour = 0;
  std::vector<CellOffset> cells;  // in the order of the text; the first is the anchor cell
  int maxRow = 0;                 // the largest row offset
  int maxColumn = 0;              // the largest column offset
  std::vector<int> familyIds;     // every id of the same family, in catalogue order
};

bool IsShapeId(int id);
// The piece of catalogue row id; nothing outside 1..45.
std::optional<ShapeDef> ShapeById(int id);
// The pairs of a cell text, split at '_' and ','; a pair that is not two numbers is skipped.
std::vector<CellOffset> ParseCells(std::string_view text);
// The id of the next variant in the piece's family, wrapping to the family's first. Families 14
// to 16 are written with variant 1 on every row, so the family list, not id + 1, decides: the
// answer is always an id of the same family inside 1..45. 0 for an id outside the catalogue.
int NextShapeId(int id);

}  // namespace freeblock
