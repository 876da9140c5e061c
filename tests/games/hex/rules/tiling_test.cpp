// The exact-cover count behind every built-in pass.
#include <gtest/gtest.h>

#include "games/hex/rules/tiling.h"

namespace pjlbx {
namespace {

BoardGrid column(int c, std::initializer_list<int> rows) {
  BoardGrid g;
  for (int r : rows) g.v[c][r] = kEmptyCell;
  return g;
}

TEST(HexTiling, CountsTranslationsOnly) {
  // Four cells in a column: a domino and a domino tile it one way per order of the parts, but a
  // single shape used twice gives two assignments.
  const BoardGrid board = column(5, {1, 3, 5, 7});
  const Shape two = shapeOf({{0, 0}, {0, 2}});
  const Shape one = shapeOf({{0, 0}});
  const Shape three = shapeOf({{0, 0}, {0, 2}, {0, 4}});
  EXPECT_EQ(countTilings(board, {two, two}).solutions, 2);
  const TilingCount ends = countTilings(board, {one, three});
  EXPECT_EQ(ends.solutions, 2);  // the single cell at either end
  EXPECT_EQ(countTilings(column(5, {1, 3, 5}), {one, two}).solutions, 2);
  // A slanted domino cannot lie in a column: no tiling.
  EXPECT_EQ(countTilings(board, {shapeOf({{0, 0}, {1, 1}}), two}).solutions, 0);
  // Every part must be used.
  EXPECT_EQ(countTilings(board, {two, two, one}).solutions, 0);
}

TEST(HexTiling, UniqueTilingIsReportedWithItsPlaces) {
  // A row of three cells (2, 3), (3, 4), (4, 3) zig-zag and a column cell (3, 2) below the middle.
  BoardGrid board;
  for (const Cell c : {Cell{2, 3}, Cell{3, 4}, Cell{4, 3}, Cell{3, 2}}) board.v[c.c][c.r] = kEmptyCell;
  const Shape vee = shapeOf({{2, 3}, {3, 4}, {4, 3}});
  const Shape dot = shapeOf({{3, 2}});
  const TilingCount t = countTilings(board, {vee, dot});
  EXPECT_EQ(t.solutions, 1);
  ASSERT_EQ(t.first.size(), 2u);
  EXPECT_EQ(t.first[0], (Cell{2, 3}));
  EXPECT_EQ(t.first[1], (Cell{3, 2}));
  EXPECT_GE(t.nodes, 2);
  EXPECT_EQ(shapeOf({{4, 3}, {2, 3}, {3, 4}}), vee);  // order of the cells does not matter
}

}  // namespace
}  // namespace pjlbx
