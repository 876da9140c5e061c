// The piece catalogue, the next variant of a family and the weighted draw.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "games/blocks/rules/mode_record.h"
#include "games/blocks/rules/shape_catalogue.h"
#include "games/blocks/rules/shape_draw.h"

namespace freeblock {
namespace {

// Checks the piece catalogue in three forms: the raw rows, the definitions parsed from their cell
// texts, and the weighted set that pieces are dealt from. The catalogue tests walk Myshape() and
// look each row up by id, so a new row is covered without an edit, while the fixed ids and the
// dealt set are spelled out by hand. The draw tests pass the roll in as a number, so no result
// depends on chance.
TEST(BlocksCatalogue, EveryRowParsesIntoDistinctCellsWithTheRightExtent) {
  for (const ShapeRow& row : Myshape()) {
    const auto def = ShapeById(row.id);
    ASSERT_TRUE(def) << row.id;
    EXPECT_GE(def->colour, 1);
    EXPECT_LE(def->colour, 5);
    std::set<std::pair<int, int>> seen;
    for (const CellOffset& c : def->cells) EXPECT_TRUE(seen.insert({c.row, c.column}).second) << row.id;
    EXPECT_FALSE(def->cells.empty());
    // A text of n pairs has n - 1 commas, so this catches a pair the parser dropped: "0_1,1_0,1_1"
    // has two commas and must give three cells.
    EXPECT_EQ(std::count(row.cells, row.cells + strlen(row.cells), ',') + 1, long(def->cells.size()));
  }
  const auto square = ShapeById(35);
  ASSERT_TRUE(square);
  EXPECT_EQ(square->cells.size(), 9u);
  EXPECT_EQ(square->maxRow, 2);
  EXPECT_EQ(square->maxColumn, 2);
  EXPECT_EQ(square->cells.front(), (CellOffset{0, 0}));
  const auto corner = ShapeById(8);  // "0_1,1_0,1_1": the anchor is not the origin
  EXPECT_EQ(corner->cells.front(), (CellOffset{0, 1}));
  EXPECT_FALSE(ShapeById(0));
  EXPECT_FALSE(ShapeById(46));
}

TEST(BlocksCatalogue, CellTextsSkipBrokenPairs) {
  EXPECT_EQ(ParseCells("0_0,2_1"), (std::vector<CellOffset>{{0, 0}, {2, 1}}));
  // Only the broken pair is lost; the pairs after it still count.
  EXPECT_EQ(ParseCells("0_x,1_1"), (std::vector<CellOffset>{{1, 1}}));
  EXPECT_EQ(ParseCells(""), std::vector<CellOffset>{});
  EXPECT_EQ(ParseCells("3"), std::vector<CellOffset>{});
}

// A next id stays in its family and in the catalogue, and walking it visits the whole family once
// before coming back (families 14 to 16 carry variant 1 on every row).
TEST(BlocksCatalogue, NextVariantStaysInItsFamilyAndCyclesThroughIt) {
  // Ids of a family need not be consecutive: 38 goes on to 40, because 39 belongs to the cycle 39,
  // 41, 42. A family of one leads back to itself.
  const std::map<int, int> expected = {{1, 1},   {2, 3},   {3, 2},   {9, 6},   {12, 11}, {35, 35},
                                       {36, 37}, {37, 38}, {38, 40}, {40, 36}, {39, 41}, {41, 42},
                                       {42, 39}, {43, 44}, {45, 43}};
  for (auto [id, next] : expected) EXPECT_EQ(NextShapeId(id), next) << id;
  for (const ShapeRow& row : Myshape()) {
    std::set<int> visited;
    int id = row.id;
    for (size_t i = 0; i < ShapeById(row.id)->familyIds.size(); ++i) {
      id = NextShapeId(id);
      ASSERT_TRUE(IsShapeId(id)) << row.id;
      EXPECT_EQ(ShapeById(id)->family, row.family) << row.id;
      visited.insert(id);
    }
    // Both checks are needed: a loop of two inside a family of four would also end at its start,
    // but would visit only two ids.
    EXPECT_EQ(id, row.id);
    EXPECT_EQ(visited.size(), ShapeById(row.id)->familyIds.size());
  }
  EXPECT_EQ(NextShapeId(0), 0);
  EXPECT_EQ(NextShapeId(46), 0);
}

TEST(BlocksDraw, TheModeDealsNineteenShapesOfEqualWeight) {
  const DrawSet set = ShapeFromat(N2048_GAME_SET_MODE_FREE);
  ASSERT_EQ(set.entries.size(), 19u);
  EXPECT_EQ(set.total, 190);
  // The index is not the id: after id 12 the set jumps to 29.
  EXPECT_EQ(set.entries[11].shapeId, 12);
  EXPECT_EQ(set.entries[12].shapeId, 29);
  EXPECT_EQ(set.entries[18].shapeId, 35);
  const RandomRange never = [](int, int) -> int { ADD_FAILURE() << "no fallback expected"; return 0; };
  std::map<int, int> dealt;
  // Each roll is used once, so a piece's count equals its weight, 190 / 19 = 10.
  for (int r = 0; r < 190; ++r) ++dealt[PickShapeId(set, r, never)];
  EXPECT_EQ(dealt.size(), 19u);
  for (auto [id, n] : dealt) EXPECT_EQ(n, 10) << id;
  EXPECT_EQ(PickShapeId(set, 0, never), 1);
  // Rolls 0 to 9 belong to the first entry and 10 opens the second.
  EXPECT_EQ(PickShapeId(set, 9, never), 1);
  EXPECT_EQ(PickShapeId(set, 10, never), 2);
  EXPECT_EQ(PickShapeId(set, 189, never), 35);
  // Outside the bands the draw falls back to a uniform pick.
  EXPECT_EQ(PickShapeId(set, 190, [](int lo, int hi) { EXPECT_EQ(lo, 0); EXPECT_EQ(hi, 18); return 18; }), 35);
  // With no entries the answer is 0, and the fallback is not asked either.
  EXPECT_EQ(PickShapeId(DrawSet{}, 3, never), 0);
}

TEST(BlocksMode, RecordAndComboPictures) {
  const GameSetMode& m = N2048_GAME_SET_MODE_FREE;
  EXPECT_EQ(m.mode, 2);
  EXPECT_EQ(m.rankingMode, 3);
  EXPECT_STREQ(m.title, "Torvel");
  EXPECT_STREQ(m.guideKey, "stf_isGuide");
  EXPECT_EQ(ComboPicture(1), nullptr);
  EXPECT_STREQ(ComboPicture(2), "str/ico_good_str.png");
  EXPECT_STREQ(ComboPicture(4), "str/ico_cool_strl.png");
  EXPECT_STREQ(ComboPicture(7), "str/ico_smart_str.png");
}

}  // namespace
}  // namespace freeblock
