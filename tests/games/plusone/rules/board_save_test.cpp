#include <gtest/gtest.h>

#include <climits>

#include "games/plusone/rules/board.h"
#include "games/plusone/rules/save_file.h"

namespace plusone {
namespace {

// Rows from the top, as the board looks on screen.
Board FromRows(const std::vector<std::vector<int>>& rowsTopDown, int lives = kMaxLives) {
  // Row 0 of the board is the bottom, so the first list goes to row kRows - 1. This lets a test
  // write the board as it is seen.
  Board b;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) b.set(c, kRows - 1 - r, rowsTopDown[r][c]);
  b.setLives(lives);
  return b;
}

// An empty cell is 0 in memory but -1 in the text. The hole at (4, 0) ends the bottom row, so it
// becomes the fifth field, and reading must turn it back into 0.
TEST(BoardText, FieldsRunRowByRowFromTheBottomWithLivesLast) {
  Board b = FromRows({{21, 22, 23, 24, 25}, {16, 17, 18, 19, 20}, {11, 12, 13, 14, 15},
                      {6, 7, 8, 9, 10}, {1, 2, 3, 4, 0}}, 3);
  const std::string text = BoardToText(b);
  EXPECT_EQ(text, "1,2,3,4,-1,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,3");
  auto back = BoardFromText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, b);
  EXPECT_EQ(back->at(4, 0), 0);
  EXPECT_EQ(back->at(0, 4), 21);
}

TEST(BoardText, UnsoundTextsAreNoSavedGame) {
  const std::string good = "1,2,3,4,5,1,2,3,4,5,1,2,3,4,5,1,2,3,4,5,1,2,3,4,5,";
  // These two show that the 25 cells are valid with lives at both ends of the range, so a case
  // below fails for its own change and not for the shared prefix.
  ASSERT_TRUE(BoardFromText(good + "5"));
  ASSERT_TRUE(BoardFromText(good + "0"));
  const std::string cases[] = {
      "",
      good,                          // lives missing
      good + "5,5",                  // 27 fields
      "1,2,3,4,5,5",                 // 6 fields
      good + "-1",                   // negative lives
      good + "6",                    // lives above five
      good + " 5",                   // not a plain number
      good + "5x",
      good + "+5",
      "0" + good.substr(1) + "5",    // a cell of 0 is neither a number nor -1
      "-2" + good.substr(1) + "5",
      "100" + good.substr(1) + "5",  // above the highest number
      "99999999999" + good.substr(1) + "5",
      "," + good + "5",
      good + "5,",
  };
  for (const std::string& text : cases) EXPECT_FALSE(BoardFromText(text)) << text;
}

TEST(SaveFile, MembersInTheirOrderAndBack) {
  SaveData s;
  s.previous = "";
  s.position = "1,2,3";
  s.score = 42;
  const std::string text = EncodeSave(s);
  // The comparison is of the exact text, so member names, their order and the form 0.0 are all
  // fixed here; a change to any of them fails the test.
  EXPECT_EQ(text,
            "{\"positionPreADDONE\":\"\",\"positionADDONE\":\"1,2,3\",\"curscoreADDONE\":42,"
            "\"targetADDONE\":10,\"costtimeADDONE\":0.0,\"stepcountADDONE\":0}");
  EXPECT_EQ(DecodeSave(text), s);
}

TEST(SaveFile, BrokenOrForeignTextGivesDefaults) {
  const SaveData defaults;
  for (const char* text : {"", "not json", "[1,2]", "\"x\"", "{\"positionADDONE\":5}",
                           "{\"curscoreADDONE\":\"7\",\"targetADDONE\":1.5}"}) {
    EXPECT_EQ(DecodeSave(text), defaults) << text;
  }
  // Members missing from the text keep their defaults, and those present are taken over.
  SaveData carried = DecodeSave("{\"targetADDONE\":12,\"costtimeADDONE\":3.5,\"stepcountADDONE\":9}");
  EXPECT_EQ(carried.target, 12);
  EXPECT_DOUBLE_EQ(carried.costTime, 3.5);
  EXPECT_EQ(carried.stepCount, 9);
}

TEST(SaveFile, OnlyASoundBoardWithAScoreResumes) {
  // No two neighbours equal: a board at rest, as the game saves it.
  const std::string board = "1,3,5,2,4,2,4,1,3,5,3,5,2,4,1,4,1,3,5,2,5,2,4,1,3,2";
  SaveData s;
  s.position = board;
  s.score = 30;
  auto resumed = ResumeFrom(s);
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->score, 30);
  EXPECT_EQ(resumed->board.lives(), 2);
  s.score = -1;
  EXPECT_FALSE(ResumeFrom(s));
  s.score = 0;
  s.position = "";  // a finished game
  EXPECT_FALSE(ResumeFrom(s));
  s.position = board.substr(0, board.size() - 1) + "-3";
  EXPECT_FALSE(ResumeFrom(s));
  // A score at the very top still resumes; what it gains stops there.
  s.position = board;
  s.score = INT_MAX;
  ASSERT_TRUE(ResumeFrom(s));
}

TEST(SaveFile, ABoardTheGameCouldNotHaveSavedIsNoSavedGame) {
  // The game saves only at rest: every cell filled and no group of three waiting. A board of
  // holes could never end (no block to tap, no life to lose); a waiting group would never merge.
  std::string allHoles;
  for (int i = 0; i < kCells; ++i) allHoles += "-1,";
  const std::string quiet = "1,3,5,2,4,2,4,1,3,5,3,5,2,4,1,4,1,3,5,2,5,2,4,1,3,";
  const std::string cases[] = {
      allHoles + "5",
      allHoles + "0",
      "-1" + quiet.substr(1) + "5",               // one hole at the lower left
      quiet.substr(0, quiet.size() - 2) + "-1,5",  // one hole at the top right
      "1,1,1" + quiet.substr(5) + "5",            // three 1s in the bottom row
      "4,4,5,2,4,4" + quiet.substr(11) + "5",     // a square of four 4s
  };
  for (const std::string& text : cases) {
    ASSERT_TRUE(BoardFromText(text)) << "a well-formed text: " << text;
    SaveData s;
    s.position = text;
    EXPECT_FALSE(ResumeFrom(s)) << text;
  }
}

}  // namespace
}  // namespace plusone
