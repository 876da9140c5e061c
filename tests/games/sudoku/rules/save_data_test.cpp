/*
 * Pins the stored byte layout of saved boards and of random answers against offsets spelled out
 * here. In one direction a board is played, turned into a save with ToSave and encoded, and the
 * bytes are read back with At; in the other, bytes are placed with Put, decoded and loaded with
 * Board::FromSave. Because At and Put share no code with the encoder, a mistake made alike in
 * writing and in reading still shows. Record and the Field offsets describe the 7132-byte form,
 * while the legacy form and the random answer compute their offsets in place.
 */
#include "games/sudoku/rules/save_data.h"

#include <gtest/gtest.h>

#include <cstring>

#include "games/sudoku/rules/board.h"
#include "sudoku_test_grids.h"

namespace shudu {
namespace {

// An independent reader and writer of the stored layout, written from the field offsets.
int32_t At(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  // Little-endian: the highest address is taken first and shifted up, so the bytes 01 00 00 00
  // give 1. Without the cast to unsigned char, a byte of 0x80 or more would be sign-extended over
  // the bits already gathered.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<int32_t>(v);
}
void Put(std::string& bytes, size_t offset, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
}
// One leading integer, then 88 bytes per record: record 10 starts at 884, and the 81st ends at 4 +
// 88 * 81 = 7132.
size_t Record(int k) { return 4 + 88 * static_cast<size_t>(k); }

// Offsets within one record. The ten value slots fill bytes 24 to 63 and the four reserved
// integers 72 to 87, which completes the 88.
enum Field { kX = 0, kY = 4, kBg = 8, kHighlight = 12, kKind = 16, kRegion = 20, kValues = 24,
             kFlag = 64, kShow = 68, kReserved = 72 };

// The level keeps every cell with x != y, so the diagonal is free to play on. Pressing n as the
// second note gives a digit that exists on each board size.
Board PlayedBoard(int mode) {
  const int n = BoardSizeOf(mode);
  const testing::Grid g = testing::FindGrid(n);
  auto b = Board::FromLevel(mode, testing::LevelOf(g, n, [](int x, int y) { return x != y; }));
  b->SetAnswer(testing::AnswerOf(g, n));
  b->PushStep();
  b->Select(1, 1, true);
  b->PressDigit(2, kWriteNotes, true);
  b->PressDigit(n, kWriteNotes, true);
  b->ToggleFlag();
  // Selecting (0, 0) last makes it the highlighted cell of the save, while the flag stays with (1,
  // 1), which was selected when it was toggled.
  b->Select(0, 0, true);
  b->PressDigit(g[0], kWriteDigits, true);
  return *b;
}

TEST(SudokuSave, WrittenBytesFollowTheLayout) {
  const Board b = PlayedBoard(kMode9);
  const std::string bytes = EncodeShuDuData(b.ToSave());
  ASSERT_EQ(bytes.size(), 7132u);
  EXPECT_EQ(At(bytes, 0), 1);
  for (int k = 0; k < 81; ++k) {
    // The row runs fastest: record 3 is (0, 3) and record 10 is (1, 1).
    const int x = k / 9, y = k % 9;
    const Cell& c = b.at(x, y);
    const size_t r = Record(k);
    EXPECT_EQ(At(bytes, r + kX), x);
    EXPECT_EQ(At(bytes, r + kY), y);
    EXPECT_EQ(At(bytes, r + kHighlight), c.highlight);
    EXPECT_EQ(At(bytes, r + kKind), c.kind);
    EXPECT_EQ(At(bytes, r + kRegion), c.region);
    for (int s = 0; s < 10; ++s) {
      // Slots past the cell's last digit must be 0, so a cell with two notes has its eight unused
      // slots checked too.
      const int expected = s < static_cast<int>(c.digits().size()) ? c.digits()[s] : 0;
      EXPECT_EQ(At(bytes, r + kValues + 4 * s), expected);
    }
    EXPECT_EQ(At(bytes, r + kFlag), c.flag);
    EXPECT_EQ(At(bytes, r + kShow), c.showMode);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(At(bytes, r + kReserved + 4 * s), 0);
  }
  // Spot checks of what was played: notes 2 and 9 with a flag at (1, 1) = record 10.
  EXPECT_EQ(At(bytes, Record(10) + kValues), 2);
  EXPECT_EQ(At(bytes, Record(10) + kValues + 4), 9);
  EXPECT_EQ(At(bytes, Record(10) + kFlag), 1);
  EXPECT_EQ(At(bytes, Record(10) + kShow), 1);
  EXPECT_EQ(At(bytes, Record(10) + kKind), 1);
  EXPECT_EQ(At(bytes, Record(0) + kHighlight), 1);
}

TEST(SudokuSave, SmallBoardsLeaveTheOtherRecordsZero) {
  for (int mode : {kMode4, kMode6}) {
    const int n = BoardSizeOf(mode);
    const std::string bytes = EncodeShuDuData(PlayedBoard(mode).ToSave());
    ASSERT_EQ(bytes.size(), 7132u);
    for (int k = 0; k < n * n; ++k) {
      // Records are packed by the board's own size, not by 9: on the 4x4 board (1, 0) is record 4.
      EXPECT_EQ(At(bytes, Record(k) + kX), k / n);
      EXPECT_EQ(At(bytes, Record(k) + kY), k % n);
      // The diagonal was left empty, and only (0, 0) and (1, 1) of it were played.
      const bool empty = k / n == k % n && k / n > 1;
      // On the 4x4 board this expects a zero first value in records 10 and 15 alone, which are (2,
      // 2) and (3, 3).
      EXPECT_EQ(At(bytes, Record(k) + kValues) == 0, empty) << mode << " record " << k;
    }
    // For the 4x4 board the zero tail starts at 4 + 88 * 16 = 1412.
    for (size_t i = Record(n * n); i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << mode << " @" << i;
  }
}

TEST(SudokuSave, HandWrittenSaveIsRead) {
  // A 4x4 game written byte by byte: every cell empty except (2, 3) holding the notes 1 and 4
  // with a flag, and (0, 1), a given 3 highlighted as the selected cell.
  std::string bytes(7132, '\0');
  Put(bytes, 0, 1);
  for (int k = 0; k < 16; ++k) {
    const size_t r = Record(k);
    const int x = k / 4, y = k % 4;
    Put(bytes, r + kX, x);
    Put(bytes, r + kY, y);
    // A background other than 0 proves that the field is read and not left at the zero fill.
    Put(bytes, r + kBg, 5);
    Put(bytes, r + kKind, 1);
    Put(bytes, r + kRegion, BoxRegionOf(4, x, y));
  }
  // Record 11 is (2, 3), since 2 * 4 + 3 = 11; record 1 below is (0, 1).
  Put(bytes, Record(11) + kValues, 1);
  Put(bytes, Record(11) + kValues + 4, 4);
  Put(bytes, Record(11) + kFlag, 1);
  Put(bytes, Record(11) + kShow, 1);
  Put(bytes, Record(1) + kKind, 0);
  Put(bytes, Record(1) + kValues, 3);
  Put(bytes, Record(1) + kHighlight, 1);
  auto data = DecodeShuDuData(bytes);
  ASSERT_TRUE(data);
  auto b = Board::FromSave(kMode4, *data);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->at(2, 3).digits(), (std::vector<int>{1, 4}));
  EXPECT_TRUE(b->at(2, 3).ShowsNotes());
  EXPECT_EQ(b->at(2, 3).flag, 1);
  EXPECT_EQ(b->at(0, 1).kind, kGivenCell);
  EXPECT_EQ(b->at(0, 1).digits(), (std::vector<int>{3}));
  EXPECT_EQ(b->at(0, 1).highlight, 1);
  EXPECT_EQ(b->at(3, 3).bgColor, 5);
  EXPECT_TRUE(b->at(3, 3).empty());
  // And it is written back byte for byte.
  EXPECT_EQ(EncodeShuDuData(b->ToSave()), bytes);
}

TEST(SudokuSave, LegacyLayoutIsConverted) {
  // 81 records of 68 bytes: six integers, ten value slots, the flag; no show mode.
  std::string bytes(5512, '\0');
  Put(bytes, 0, 1);
  for (int k = 0; k < 81; ++k) {
    // The length 5512 is 4 + 68 * 81. The leading integer is 1 in both forms, so it gives no hint
    // which one is being read.
    const size_t r = 4 + 68 * static_cast<size_t>(k);
    const int x = k / 9, y = k % 9;
    Put(bytes, r + 0, x);
    Put(bytes, r + 4, y);
    Put(bytes, r + 12, k == 0 ? 1 : 0);
    Put(bytes, r + 16, k % 2 == 0 ? 0 : 1);
    Put(bytes, r + 20, BoxRegionOf(9, x, y));
    // Even records are givens with a digit, odd ones are empty: record 2 holds 3, which the board
    // check at the end looks up as (0, 2).
    if (k % 2 == 0) Put(bytes, r + 24, (k % 9) + 1);
    Put(bytes, r + 64, k == 3 ? 1 : 0);
  }
  auto data = DecodeShuDuData(bytes);
  ASSERT_TRUE(data);
  for (int k = 0; k < 81; ++k) {
    const ShuDuCellRecord& c = data->cells[k];
    EXPECT_EQ(c.x, k / 9);
    EXPECT_EQ(c.y, k % 9);
    EXPECT_EQ(c.kind, k % 2 == 0 ? 0 : 1);
    EXPECT_EQ(c.values[0], k % 2 == 0 ? (k % 9) + 1 : 0);
    EXPECT_EQ(c.flag, k == 3 ? 1 : 0);
    // The old record has nothing to take a show mode from, so the conversion has to supply 0.
    EXPECT_EQ(c.showMode, 0);
  }
  EXPECT_EQ(data->cells[0].highlight, 1);
  auto b = Board::FromSave(kMode9, *data);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->at(0, 3).flag, 1);
  EXPECT_EQ(b->at(0, 2).digits(), (std::vector<int>{3}));
}

TEST(SudokuSave, OtherLengthsAreNoSavedGame) {
  const std::string good = EncodeShuDuData(PlayedBoard(kMode9).ToSave());
  for (size_t len : {size_t{0}, size_t{4}, size_t{5511}, size_t{5513}, size_t{7131}, size_t{7133},
                     size_t{14264}}) {
    // Cutting or zero-padding a good save leaves the length as the reason for refusal. The list
    // brackets both accepted lengths and includes two saves' worth, 14264.
    std::string bytes = good;
    bytes.resize(len, '\0');
    EXPECT_FALSE(DecodeShuDuData(bytes).has_value()) << len;
  }
}

TEST(SudokuRandomAnswer, StoredRecordsAndZeroSkipping) {
  const testing::Grid g = testing::FindGrid(6);
  const HurdleList answer = testing::AnswerOf(g, 6);
  const std::string bytes = EncodeRandomAnswer(answer);
  // Room for 81 records of 16 bytes whatever the board; a 6x6 answer fills the first 36, or 576
  // bytes.
  ASSERT_EQ(bytes.size(), 1296u);
  for (size_t i = 0; i < answer.size(); ++i) {
    EXPECT_EQ(At(bytes, 16 * i + 0), answer[i].x);
    EXPECT_EQ(At(bytes, 16 * i + 4), answer[i].y);
    EXPECT_EQ(At(bytes, 16 * i + 8), answer[i].region);
    EXPECT_EQ(At(bytes, 16 * i + 12), answer[i].value);
  }
  for (size_t i = 16 * answer.size(); i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0);
  EXPECT_EQ(DecodeRandomAnswer(bytes, 6), answer);

  // Records of value 0 are skipped wherever they are.
  std::string gap = bytes;
  // The records after number 5 must still arrive, so a zero value cannot be taken as the end of
  // the list.
  Put(gap, 16 * 5 + 12, 0);
  HurdleList expected = answer;
  expected.erase(expected.begin() + 5);
  EXPECT_EQ(DecodeRandomAnswer(gap, 6), expected);

  // Damaged: wrong length, a kept record outside the board or repeated.
  EXPECT_TRUE(DecodeRandomAnswer(bytes.substr(0, 1295), 6).empty());
  std::string outside = bytes;
  // Column 6 is the first one past 0 to 5, and this one record empties the whole result.
  Put(outside, 16 * 2 + 0, 6);
  EXPECT_TRUE(DecodeRandomAnswer(outside, 6).empty());
  std::string repeated = bytes;
  Put(repeated, 16 * 40 + 0, 0);
  // Record 40 lies in the zero tail, so its row is already 0. The value 1 is what stops it from
  // being skipped and makes it a second (0, 0).
  Put(repeated, 16 * 40 + 12, 1);
  EXPECT_TRUE(DecodeRandomAnswer(repeated, 6).empty());
  // The bytes are intact, but their columns and rows 4 and 5 do not exist on a 4x4 board.
  EXPECT_TRUE(DecodeRandomAnswer(bytes, 4).empty());
}

}  // namespace
}  // namespace shudu
