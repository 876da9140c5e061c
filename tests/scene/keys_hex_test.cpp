// The hex tangram from the keyboard through the driver: 1-9 pick the tray's parts in order and
// bring the part over the middle of the board, the arrows steer it a cell at a time, Enter lays
// it where it fits, Backspace takes back. A whole pass laid with the keys alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hex_session.h"

namespace {

using hextest::HexSession;

constexpr float kStepX = 62, kStepY = 37;
constexpr int kStartColumn = 5, kStartRow = 8;  // the board's middle, where a picked part comes

// Steers the held part's first cell from the board's middle to the cell at the screen point.
void Steer(HexSession& s, const hextest::State& st, hextest::Pt to) {
  const int column = int(std::lround((to.x - st.boardOrigin.x) / kStepX));
  const int row = int(std::lround((to.y - st.boardOrigin.y) / kStepY));
  int c = kStartColumn, r = kStartRow;
  bool zigUp = true;  // sideways steps go half a row up, then down, in turn
  while (c != column) {
    s.ok(c < column ? "key right" : "key left");
    c += c < column ? 1 : -1;
    r += zigUp ? 1 : -1;
    zigUp = !zigUp;
  }
  ASSERT_EQ((row - r) % 2, 0) << "a cell of the board has the parity of the middle one";
  while (r != row) {
    s.ok(r < row ? "key up" : "key down");
    r += r < row ? 2 : -2;
  }
}

TEST(KeysHex, APassIsLaidWithTheKeysAlone) {
  HexSession s;
  s.ok("setkv pjlbx_game_guide bool false");
  s.openPass(1, 2);
  const hextest::State start = s.state();
  ASSERT_FALSE(start.parts.empty());
  for (const auto& part : start.parts) {
    SCOPED_TRACE("part " + std::to_string(part.id));
    s.ok("key 1");  // the first part left in the tray: the parts go in the order of their ids
    EXPECT_EQ(s.state().held, part.id);
    Steer(s, start, part.solution.front());
    s.ok("key enter");
    EXPECT_TRUE(s.state().part(part.id).placed);
  }
  s.ok("wait 1");
  EXPECT_TRUE(s.state().gameOver) << "every part on its cells";
  EXPECT_EQ(s.finish(), 0);
}

TEST(KeysHex, BackspacePutsTheHeldPartBackAndThenTakesBackTheLastLaid) {
  HexSession s;
  s.ok("setkv pjlbx_game_guide bool false");
  s.openPass(1, 2);
  const hextest::State start = s.state();
  const auto& first = start.parts.front();
  s.ok("key 1");
  Steer(s, start, first.solution.front());
  s.ok("key enter");
  ASSERT_TRUE(s.state().part(first.id).placed);
  s.ok("key 1");
  ASSERT_EQ(s.state().held, start.parts[1].id);
  s.ok("key backspace");
  hextest::State st = s.state();
  EXPECT_EQ(st.held, -1) << "the held part went back";
  EXPECT_TRUE(st.part(first.id).placed) << "the laid one stays";
  s.ok("key backspace");
  st = s.state();
  EXPECT_FALSE(st.part(first.id).placed) << "then the last laid part comes back to the tray";
  EXPECT_EQ(st.board, start.board);
  EXPECT_FALSE(s.exists("returnLayer")) << "Backspace was the game's, not the back key";
  s.ok("key backspace");
  s.ok("frames 30");
  EXPECT_TRUE(s.exists("returnLayer")) << "with nothing to take back it is the back key";
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
