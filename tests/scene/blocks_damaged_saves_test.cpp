// The block puzzle started on damaged stores: every number it reads back from "data.json",
// "PropConfig.dat", "TetrisConfig.dat" and the key-value store is held to its meaning, and a score
// at the largest int stays there when lines are cleared (the sanitizer build traps on overflow).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "blocks_session.h"

namespace {

using blockstest::BlocksSession;
using blockstest::Cells;
using blockstest::State;
using blockstest::WriteRecord;

// Packs the values as little-endian 32-bit integers at the start of a zero-filled buffer. The
// caller must keep four bytes per value within `bytes`, as the loop does not check. With {-100,
// 103} and 64, the first four bytes are 9C FF FF FF, the next four 67 00 00 00, and the other 56
// stay zero.
std::string Int32s(std::initializer_list<int32_t> values, size_t bytes) {
  std::string out(bytes, '\0');
  size_t at = 0;
  for (int32_t v : values) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    at += 4;
  }
  return out;
}

// A saved game as its JSON text, with whatever extra member text the case adds.
std::string SaveJson(const std::string& score, const std::string& best, const std::string& extra) {
  std::string board = "[";
  // Cells 1 to 9 hold colour 3 and cell 0 is empty, so row 0 lacks only its first cell and a
  // single block at (0,0) completes it.
  for (int i = 0; i < 100; ++i) board += (i ? "," : "") + std::string(i >= 1 && i <= 9 ? "3" : "0");
  board += "]";
  // The scores are pasted in as bare JSON numbers, and `extra` must bring its own leading comma.
  return "{\"stf_bSave\":true,\"st_currentScore\":" + score + ",\"st_bestScore\":" + best +
         ",\"stf_arrays\":" + board + ",\"stf_shapeId\":[1,1,1]" + extra + "}";
}

// Each `damage` also opens the game after writing the bad values, because the loop expects the
// game scene as soon as it returns.
struct Case {
  const char* what;
  std::function<void(BlocksSession&)> damage;  // before the game opens
  std::function<void(BlocksSession&)> check;
};

TEST(BlocksDamagedSaves, NumbersReadBackAreHeldToTheirMeaning) {
  const std::string maxInt = "2147483647";
  const std::vector<Case> cases = {
      {"negative and excess prop uses",
       [](BlocksSession& s) {
         // The record is written before the game opens, so that opening is what reads it.
         WriteRecord(s.app().dataDir() + "/PropConfig.dat", Int32s({-100, 103}, 64));
         s.OpenWith(0, 0, "1,1,1", Cells({}));
       },
       [](BlocksSession& s) {
         const State g = s.Get();
         // Uses are held to 0 through 3: -100 becomes 0 and 103 becomes 3. The add button stays
         // bright with no use spent, and the delete button is dim with all three spent.
         EXPECT_EQ(g.addUses, 0);
         EXPECT_EQ(g.delUses, 3);
         EXPECT_TRUE(s.Bright("BtnAddCell"));
         EXPECT_FALSE(s.Bright("BtnDelCell"));
       }},
      {"the smallest and the largest int as prop uses",
       [](BlocksSession& s) {
         // At these ends plain arithmetic overflows, for example 3 - INT32_MIN, so the limit has
         // to be applied before any sum.
         WriteRecord(s.app().dataDir() + "/PropConfig.dat", Int32s({INT32_MIN, INT32_MAX}, 64));
         s.OpenWith(0, 0, "1,1,1", Cells({}));
       },
       [](BlocksSession& s) {
         EXPECT_EQ(s.Get().addUses, 0);
         EXPECT_EQ(s.Get().delUses, 3);
       }},
      {"negative refresh uses",
       [](BlocksSession& s) {
         // This counter lives in the key-value store, not in the prop record, so it is damaged by
         // a command.
         s.Ok("setkv drag_refresh_cell int -50");
         s.OpenWith(0, 0, "1,1,1", Cells({}));
       },
       [](BlocksSession& s) {
         EXPECT_EQ(s.Get().refreshUses, 0);
         EXPECT_TRUE(s.Bright("BtnRefresh"));
       }},
      {"excess refresh uses",
       [](BlocksSession& s) {
         s.Ok("setkv drag_refresh_cell int 2147483647");
         s.OpenWith(0, 0, "1,1,1", Cells({}));
       },
       [](BlocksSession& s) {
         EXPECT_EQ(s.Get().refreshUses, 3);
         EXPECT_FALSE(s.Bright("BtnRefresh"));
       }},
      {"a sound switch of 7",
       [](BlocksSession& s) {
         // Four integers fill the 16 bytes exactly. The second is the sound switch, and 7 has to
         // count as on.
         WriteRecord(s.app().dataDir() + "/TetrisConfig.dat", Int32s({2, 7, 1, -9}, 16));
         s.OpenWith(0, 0, "1,1,1", Cells({}));
       },
       [](BlocksSession& s) {
         EXPECT_STREQ(s.Find("BtnSound")["picture"].GetString(), "common/ico_audio_on.png");
         ASSERT_TRUE(s.TapNode("BtnSound"));
         // The tap turns the sound from on to 0. The rewritten record also has 0 in place of -9,
         // while the valid 2 and 1 come through unchanged.
         EXPECT_EQ(blockstest::RecordPayload(s.FileBytes("TetrisConfig.dat")), Int32s({2, 0, 1, 0}, 16));
       }},
      {"a score and best score at the largest int, then a line cleared",
       [maxInt](BlocksSession& s) {
         // Open takes no board or scores, unlike OpenWith, so the game has to take them from this
         // save.
         WriteRecord(s.app().dataDir() + "/data.json", SaveJson(maxInt, maxInt, ""));
         s.Open();
       },
       [maxInt](BlocksSession& s) {
         ASSERT_EQ(s.Get().score, INT32_MAX);
         s.Drop(1, 0, 0);  // completes row 0
         s.Ok("wait 1.0");
         const State g = s.Get();
         // Shows that the line really was cleared, so the unchanged score below comes from the
         // limit and not from a move that earned nothing.
         EXPECT_EQ(g.colour(0, 5), 0) << "the row was cleared";
         EXPECT_EQ(g.score, INT32_MAX);
         EXPECT_EQ(g.best, INT32_MAX);
         EXPECT_EQ(s.Find("CurrentScore")["text"].GetString(), maxInt);
       }},
      {"a revive counter of 99",
       [](BlocksSession& s) {
         // The revive counter has the same range as the prop uses: 99 is read as 3, and the
         // negative case after it as 0.
         WriteRecord(s.app().dataDir() + "/data.json", SaveJson("5", "5", ",\"stf_revive\":99"));
         s.Open();
       },
       [](BlocksSession& s) { EXPECT_EQ(s.Get().revive, 3); }},
      {"a negative revive counter",
       [](BlocksSession& s) {
         WriteRecord(s.app().dataDir() + "/data.json", SaveJson("5", "5", ",\"stf_revive\":-2147483648"));
         s.Open();
       },
       [](BlocksSession& s) { EXPECT_EQ(s.Get().revive, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session for each case keeps one case's game from running on into the next.
    BlocksSession s;
    c.damage(s);
    // A failure here ends the whole test, whereas an ASSERT inside a case's `check` leaves only
    // that function and the loop goes on.
    ASSERT_TRUE(s.Exists("FreeScene"));
    c.check(s);
    EXPECT_EQ(s.finish(), 0);
  }
}

}  // namespace
