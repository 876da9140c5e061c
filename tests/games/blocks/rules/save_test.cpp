// The saved game and the two settings records, as bytes.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "games/blocks/rules/save_snapshot.h"
#include "games/blocks/rules/settings_records.h"

namespace freeblock {
namespace {

// Holds a non-default value in each field it sets, so one dropped by the encoder or decoder breaks
// the round-trip comparison. The cells cycle through 0..5, mixing empty and coloured ones, and the
// middle tray slot is 0.
SAVE_DATA_VALUE AGame() {
  SAVE_DATA_VALUE d;
  d.saved = true;
  d.currentScore = 57;
  d.bestScore = 120;
  for (int i = 0; i < kCellCount; ++i) d.board[size_t(i)] = int8_t(i % 6);
  d.tray = {35, 0, 12};
  d.revive = 2;
  return d;
}

std::string Board(const std::string& cells) { return "[" + cells + "]"; }
// The last argument is appended verbatim and must bring its own comma: Zeros(99, ",11") gives 100
// entries ending in 11, and Zeros(100, ",0") gives 101.
std::string Zeros(int n, const std::string& last = "") {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? ",0" : "0");
  return s + last;
}
// The arguments are pasted in as raw JSON, so a case can supply a wrong type, such as a quoted
// score. The best score is fixed at 40 and no revive key is written.
std::string SaveText(const std::string& board, const std::string& tray, const std::string& score = "5",
                     const std::string& flag = "true") {
  return "{\"stf_bSave\":" + flag + ",\"st_currentScore\":" + score + ",\"st_bestScore\":40,\"stf_arrays\":" +
         board + ",\"stf_shapeId\":" + tray + "}";
}

TEST(BlocksSave, AGameComesBackAsItWasWrittenWithTheKeysInOrder) {
  const SAVE_DATA_VALUE d = AGame();
  const std::string text = EncodeSaveData(d);
  // rfind with position 0 can match only at the very start, which makes this a prefix test that
  // pins the order of the first keys.
  EXPECT_EQ(text.rfind("{\"stf_bSave\":true,\"st_currentScore\":57,\"st_bestScore\":120,\"stf_arrays\":[0,1,2", 0), 0u);
  // The closing brace in the pattern pins the revive counter as the last key.
  EXPECT_NE(text.find("\"stf_shapeId\":[35,0,12],\"stf_revive\":2}"), std::string::npos);
  EXPECT_EQ(DecodeSaveData(text), d);
  EXPECT_EQ(DecodeSaveData(EncodeSaveData(ClearedSnapshot(120))), ClearedSnapshot(120));
}

// Anything that is not a game to resume is no saved game; the best score survives when it can.
TEST(BlocksSave, DamagedSavesAreNoSavedGameButKeepTheBest) {
  const std::string goodBoard = Board(Zeros(100));
  // Proves the undamaged text is accepted, with 0 and 45 as valid slots, so each case built from
  // it fails through the part it changes.
  ASSERT_TRUE(DecodeSaveData(SaveText(goodBoard, "[1,0,45]")).saved);
  struct Case { const char* what; std::string text; int best; };
  // The expected best is 40 wherever the root object parses and holds a usable best score, and 0
  // when the text is broken, the root is an array or the best is negative.
  const Case cases[] = {
      {"empty", "", 0},
      {"not json", "{\"stf_bSave\":tr", 0},
      {"array root", "[1,2]", 0},
      {"flag false", SaveText(goodBoard, "[1,0,45]", "5", "false"), 40},
      {"flag a number", SaveText(goodBoard, "[1,0,45]", "5", "1"), 40},
      {"99 cells", SaveText(Board(Zeros(99)), "[1,0,45]"), 40},
      {"101 cells", SaveText(Board(Zeros(100, ",0")), "[1,0,45]"), 40},
      {"colour 11", SaveText(Board(Zeros(99, ",11")), "[1,0,45]"), 40},
      {"colour -1", SaveText(Board(Zeros(99, ",-1")), "[1,0,45]"), 40},
      {"colour text", SaveText(Board(Zeros(99, ",\"1\"")), "[1,0,45]"), 40},
      {"board not array", SaveText("7", "[1,0,45]"), 40},
      {"shape 46", SaveText(goodBoard, "[1,0,46]"), 40},
      {"shape -3", SaveText(goodBoard, "[-3,0,1]"), 40},
      {"two slots", SaveText(goodBoard, "[1,2]"), 40},
      {"four slots", SaveText(goodBoard, "[1,2,3,4]"), 40},
      {"slot 1.5", SaveText(goodBoard, "[1.5,2,3]"), 40},
      {"negative score", SaveText(goodBoard, "[1,2,3]", "-4"), 40},
      {"score text", SaveText(goodBoard, "[1,2,3]", "\"4\""), 40},
      {"no tray", "{\"stf_bSave\":true,\"st_currentScore\":1,\"st_bestScore\":40,\"stf_arrays\":" + goodBoard + "}", 40},
      {"negative best", "{\"stf_bSave\":false,\"st_bestScore\":-2}", 0},
  };
  for (const Case& c : cases) {
    const SAVE_DATA_VALUE d = DecodeSaveData(c.text);
    EXPECT_FALSE(d.saved) << c.what;
    // One bad field drops the whole game: with a slot of 1.5 the score of 5 is readable, yet it
    // still comes back as 0.
    EXPECT_EQ(d.currentScore, 0) << c.what;
    EXPECT_EQ(d.bestScore, c.best) << c.what;
    EXPECT_EQ(d.tray, (Tray{0, 0, 0})) << c.what;
    EXPECT_EQ(d.board, (std::array<int8_t, kCellCount>{})) << c.what;
  }
}

// The revive counter goes with the game; a save without one (written before it was kept) reads
// as no revive yet, and values outside 0..3 are held to the nearest.
TEST(BlocksSave, TheReviveCounterIsReadBackWithinItsRange) {
  const std::string game = SaveText(Board(Zeros(100)), "[1,0,45]");
  ASSERT_EQ(game.back(), '}');
  // Cutting the final brace lets each case append its own revive key and close the object again.
  const std::string head = game.substr(0, game.size() - 1);
  struct Case { const char* revive; int want; };
  // A null pointer stands for a save without the key. Unlike a damaged score or tray, a revive
  // value of the wrong type reads as 0 and leaves the game resumable.
  const Case cases[] = {{nullptr, 0}, {"0", 0}, {"1", 1}, {"3", 3}, {"4", 3}, {"2147483647", 3},
                        {"-1", 0}, {"-2147483648", 0}, {"\"1\"", 0}, {"1.5", 0}, {"true", 0}};
  for (const Case& c : cases) {
    const std::string text = c.revive ? head + ",\"stf_revive\":" + c.revive + "}" : game;
    const SAVE_DATA_VALUE d = DecodeSaveData(text);
    EXPECT_TRUE(d.saved) << text;
    EXPECT_EQ(d.revive, c.want) << text;
  }
  EXPECT_EQ(DecodeSaveData(EncodeSaveData(ClearedSnapshot(5))).revive, 0);
}

TEST(BlocksSave, TheGuideBoardHoldsItsFixedCellsAndTray) {
  const SAVE_DATA_VALUE g = GuideSnapshot();
  EXPECT_TRUE(g.saved);
  EXPECT_EQ(g.currentScore, 0);
  EXPECT_EQ(g.tray, (Tray{2, 10, 4}));
  EXPECT_EQ(g.board[0], 7);
  EXPECT_EQ(g.board[1], 0);
  EXPECT_EQ(g.board[25], 6);
  EXPECT_EQ(g.board[95], 6);
  EXPECT_EQ(g.board[96], 5);
  int filled = 0;
  for (int8_t c : g.board) filled += c != 0;
  // Counting the non-zero cells catches a stray or lost one that the spot checks above don't
  // touch.
  EXPECT_EQ(filled, 8 + 8 + 14);
}

TEST(BlocksSettings, RecordsAreLittleEndianAndIgnoredAtAnyOtherLength) {
  EXPECT_EQ(DecodeTetrisConfig(""), (TetrisConfigRecord{2, 1, 1, 0}));
  // The four bytes of 0x01020304 all differ, so a wrong byte order would show in the encoded text.
  const TetrisConfigRecord t{2, 0, 1, 0x01020304};
  const std::string bytes = EncodeTetrisConfig(t);
  // The explicit length is needed because the literal contains zero bytes; without it the string
  // would end after the first byte.
  EXPECT_EQ(bytes, std::string("\x02\0\0\0\0\0\0\0\x01\0\0\0\x04\x03\x02\x01", 16));
  EXPECT_EQ(DecodeTetrisConfig(bytes), t);
  EXPECT_EQ(DecodeTetrisConfig(bytes + "x"), TetrisConfigRecord{});
  EXPECT_EQ(DecodeTetrisConfig(bytes.substr(0, 15)), TetrisConfigRecord{});

  EXPECT_EQ(DecodePropConfig(""), (PropConfigRecord{0, 0}));
  const std::string props = EncodePropConfig({3, -1});
  ASSERT_EQ(props.size(), 64u);
  // The encoder writes -1 unchanged as four 0xff bytes; it becomes 0 only on decoding.
  EXPECT_EQ(props.substr(0, 8), std::string("\x03\0\0\0\xff\xff\xff\xff", 8));
  EXPECT_EQ(props.substr(8), std::string(56, '\0'));
  EXPECT_EQ(DecodePropConfig(props), (PropConfigRecord{3, 0})) << "a negative use count reads as none";
  EXPECT_EQ(DecodePropConfig(props.substr(0, 16)), PropConfigRecord{});
}

// Damaged records read back within the meaning of each field.
TEST(BlocksSettings, ValuesReadBackAreHeldToTheirMeaning) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  struct PropCase { int32_t add, del; PropConfigRecord want; };
  // Both counts are held to 0..3, so 103 reads as 3 and -100 as 0. The limits of int32_t check
  // that holding them does not overflow.
  const PropCase props[] = {{-100, 2, {0, 2}}, {103, 3, {3, 3}}, {kMin, kMax, {0, 3}}, {1, -1, {1, 0}}};
  for (const PropCase& c : props)
    EXPECT_EQ(DecodePropConfig(EncodePropConfig({c.add, c.del})), c.want) << c.add << "," << c.del;
  struct ConfigCase { int32_t sound, best; int32_t wantSound, wantBest; };
  // Any non-zero sound value reads as 1, so 7 and -1 both do. A negative best becomes 0, while the
  // largest int32_t is kept.
  const ConfigCase configs[] = {{7, -5, 1, 0}, {-1, kMin, 1, 0}, {0, kMax, 0, kMax}, {1, 40, 1, 40}};
  for (const ConfigCase& c : configs) {
    const TetrisConfigRecord r = DecodeTetrisConfig(EncodeTetrisConfig({2, c.sound, 1, c.best}));
    EXPECT_EQ(r.soundState, c.wantSound) << c.sound;
    EXPECT_EQ(r.bestScore, c.wantBest) << c.best;
  }
}

}  // namespace
}  // namespace freeblock
