// Reading a pass from its layer's tile types.
#include <gtest/gtest.h>

#include <map>

#include "games/hex/rules/pass_data.h"

namespace pjlbx {
namespace {

// A layer given as a map from (column, row) to type.
struct Layer {
  // The default height leaves room for both grids: board rows 0 to 16 take tile rows 16 down to 0,
  // and tray rows 0 to 18 take tile rows 35 down to 17.
  int width = 19, height = 36;
  std::map<std::pair<int, int>, int> types;
  // The returned view captures this layer by pointer, so the layer must outlive it. A temporary
  // such as smallPass().view() works because it lives until the end of the full expression that
  // reads it.
  PassLayer view() const {
    return {width, height, [this](int c, int r) -> std::optional<int> {
              auto it = types.find({c, r});
              if (it == types.end()) return std::nullopt;
              return it->second;
            }};
  }
  // Board cell (c, r) lies in tile row 16 - r, tray cell (c, r) in tile row height - 1 - r.
  void board(int c, int r, int t) { types[{c, 16 - r}] = t; }
  // The row depends on the height at the time of the call: with 36, tray row 1 goes to tile row
  // 34. A test that changes the height afterwards does not move these tiles.
  void tray(int c, int r, int t) { types[{c, height - 1 - r}] = t; }
};

Layer smallPass() {
  Layer l;
  l.board(5, 8, 2), l.board(5, 10, 2), l.board(4, 9, 1), l.board(6, 9, 0);
  l.tray(3, 1, 2), l.tray(3, 3, 2);
  return l;
}

TEST(HexPassReader, BoardSolutionAndTrayFromTheTileTypes) {
  PassData p;
  std::string error;
  ASSERT_TRUE(readPass(smallPass().view(), p, &error)) << error;
  EXPECT_EQ(p.board.v[5][8], kEmptyCell);
  EXPECT_EQ(p.solution.v[5][8], 2);
  EXPECT_EQ(p.board.v[4][9], kFixedCell);
  EXPECT_EQ(p.solution.v[4][9], kTypeBarrier);
  EXPECT_EQ(p.board.v[6][9], kFixedCell);
  EXPECT_EQ(p.solution.v[6][9], kTypeBlank);
  EXPECT_EQ(p.board.v[0][1], kNoCell);
  EXPECT_EQ(p.tray.v[3][1], 2);
  EXPECT_EQ(p.tray.v[3][3], 2);
}

// Cells (3, 4), (3, 5), (6, 2) and (6, 3) are free in the small pass, so a skipped tile must leave
// data equal to the plain pass. Type 1 is a barrier on the board but no part in the tray.
TEST(HexPassReader, TypesOutsideTheTablesAndMisplacedTilesAreNoCell) {
  struct Case {
    const char* what;
    void (*add)(Layer&);
  } cases[] = {
      {"board type 13", [](Layer& l) { l.board(3, 4, 13); }},
      {"board type -1", [](Layer& l) { l.board(3, 4, -1); }},
      {"board type 1000", [](Layer& l) { l.board(3, 4, 1000); }},
      {"board tile off the hexagons", [](Layer& l) { l.board(3, 5, 2); }},
      {"tray type 13", [](Layer& l) { l.tray(6, 2, 13); }},
      {"tray type 1", [](Layer& l) { l.tray(6, 2, 1); }},
      {"tray tile off the hexagons", [](Layer& l) { l.tray(6, 3, 2); }},
  };
  PassData plain;
  ASSERT_TRUE(readPass(smallPass().view(), plain));
  for (const Case& c : cases) {
    Layer l = smallPass();
    c.add(l);
    PassData p;
    ASSERT_TRUE(readPass(l.view(), p)) << c.what;
    EXPECT_EQ(p, plain) << c.what;
  }
}

TEST(HexPassReader, RefusesLayersThatCannotHoldAWinnablePass) {
  struct Case {
    const char* what;
    void (*change)(Layer&);
  } cases[] = {
      {"too narrow", [](Layer& l) { l.width = 18; }},
      {"too low", [](Layer& l) { l.height = 18; }},
      {"empty", [](Layer& l) { l.types.clear(); }},
      {"no cell to fill", [](Layer& l) { l.board(5, 8, 1), l.board(5, 10, 0); }},
      {"no part", [](Layer& l) { l.types.erase({3, 35 - 1}), l.types.erase({3, 35 - 3}); }},
  };
  for (const Case& c : cases) {
    Layer l = smallPass();
    c.change(l);
    PassData p;
    // A leftover value shows that a refusal also resets the output instead of leaving the caller's
    // old data in it.
    p.board.v[5][8] = 7;
    std::string error;
    EXPECT_FALSE(readPass(l.view(), p, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(p, PassData{}) << c.what;
  }
  PassData p;
  EXPECT_FALSE(readPass(PassLayer{19, 36, nullptr}, p));
}

}  // namespace
}  // namespace pjlbx
