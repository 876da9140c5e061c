// The block puzzle from the keyboard through the driver: 1-3 lift a tray piece, the arrows move
// it over the board, Enter drops it where a finger's drop would, Backspace puts it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks_session.h"

namespace {

using blockstest::BlocksSession;
using blockstest::Cells;

const std::string kTray = "12,5,1";
const std::string kBoard = Cells({"", "", "", "", "", "", "", "", "", "#.#.#.#.#."});

void Keys(BlocksSession& s, const std::string& key, int times) {
  for (int i = 0; i < times; ++i) s.Ok("key " + key);
}

// Each tray piece, steered to a few places, lands exactly where the same drop by a finger lands,
// with the same score. The places leave room for any piece (at most five cells a side).
TEST(KeysBlocks, EnterDropsTheLiftedPieceWhereAFingerWould) {
  struct Case {
    int slot, up, right;
  };
  for (const Case c : {Case{1, 3, 2}, Case{2, 5, 0}, Case{3, 1, 5}}) {
    SCOPED_TRACE("slot " + std::to_string(c.slot) + " up " + std::to_string(c.up) + " right " +
                 std::to_string(c.right));
    blockstest::State start, keyed;
    {
      // One app at a time: a second one would hold this one's input open.
      BlocksSession byKeys;
      byKeys.OpenWith(40, 90, kTray, kBoard);
      start = byKeys.Get();
      byKeys.Ok("key " + std::to_string(c.slot));
      Keys(byKeys, "up", c.up);
      Keys(byKeys, "right", c.right);
      byKeys.Ok("key enter");
      byKeys.Ok("wait 0.4");
      keyed = byKeys.Get();
      EXPECT_EQ(byKeys.finish(), 0);
    }
    EXPECT_EQ(keyed.tray[size_t(c.slot - 1)], 0) << "the piece left the tray";
    EXPECT_GT(keyed.filled(), start.filled());

    BlocksSession byFinger;
    byFinger.OpenWith(40, 90, kTray, kBoard);
    const blockstest::Slot p = byFinger.Get().slots[size_t(c.slot - 1)];
    byFinger.Drop(c.slot, c.up + p.anchorRow, c.right + p.anchorCol);
    const blockstest::State dragged = byFinger.Get();
    EXPECT_EQ(dragged.board, keyed.board);
    EXPECT_EQ(dragged.score, keyed.score);
    EXPECT_EQ(dragged.tray, keyed.tray);
  }
}

TEST(KeysBlocks, NoRoomKeepsThePieceLiftedAndBackspacePutsItBack) {
  BlocksSession s;
  // Row 0 full but for one hole in the middle: most places there have no room.
  s.OpenWith(40, 90, kTray, Cells({"", "", "", "", "", "", "", "", "", "##########"}));
  const blockstest::State start = s.Get();
  s.Ok("key 1");
  s.Ok("key enter");  // at the lower left corner, over full cells
  s.Ok("wait 0.3");
  blockstest::State st = s.Get();
  EXPECT_EQ(st.board, start.board) << "nothing lands on full cells";
  EXPECT_EQ(st.tray, start.tray);
  EXPECT_EQ(st.score, start.score);
  // Backspace puts it back on its tray place; Escape then pauses as ever.
  s.Ok("key backspace");
  s.Ok("wait 0.3");
  st = s.Get();
  EXPECT_EQ(st.slots[0].x, start.slots[0].x);
  EXPECT_EQ(st.slots[0].y, start.slots[0].y);
  EXPECT_FALSE(s.Exists("PauseLayer")) << "Backspace was the piece's, not the back key";
  s.Ok("key backspace");
  s.Ok("wait 0.3");
  EXPECT_TRUE(s.Exists("PauseLayer")) << "with nothing lifted Backspace is the back key";
  // Under the pause the keys do nothing.
  s.Ok("key 2");
  s.Ok("key enter");
  EXPECT_EQ(s.Get().board, start.board);
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
