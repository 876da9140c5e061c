#include "games/sudoku/rules/game_setup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "games/sudoku/rules/level_source.h"
#include "games/sudoku/rules/memory_stores.h"
#include "games/sudoku/rules/random_puzzle.h"
#include "games/sudoku/rules/save_data.h"
#include "sudoku_test_grids.h"

namespace shudu {
namespace {

using testing::AnswerOf;
using testing::FindGrid;
using testing::Grid;
using testing::LevelOf;

struct Device {
  MemoryKeyValueStore kv;
  MemoryKeyValueStore hisTm;
  HurdleTickBook backup;
  MemoryLevelSource levels;
  TimeStores times() { return TimeStores{kv, hisTm, backup}; }

  void AddLevel(bool update, int mode, int difficulty, int level, const Grid& g,
                const std::function<bool(int, int)>& keep) {
    const int n = BoardSizeOf(mode);
    auto& files = update ? levels.update_files() : levels.resource_files();
    files[LevelFilePath(mode, difficulty, level)] = WriteLevelFile(LevelOf(g, n, keep), n);
    files[AnswerFilePath(mode, difficulty, level)] = WriteLevelFile(AnswerOf(g, n), n);
  }
};

bool NotDiagonal(int x, int y) { return x != y; }

// Files list their cells row by row; the grids of the tests go column by column.
HurdleList Sorted(HurdleList cells) {
  std::sort(cells.begin(), cells.end(), [](const HurdleInfo& a, const HurdleInfo& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  });
  return cells;
}

TEST(SudokuLevelSource, DownloadedLevelAndAnswerReplaceBuiltInOnes) {
  Device s;
  const Grid builtIn = FindGrid(9);
  std::vector<int> reversed = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  const Grid downloaded = FindGrid(9, {}, reversed);
  s.AddLevel(false, kMode9, 0, 111, builtIn, NotDiagonal);
  EXPECT_EQ(Sorted(LoadAnswer(s.levels, kMode9, 0, 111)), AnswerOf(builtIn, 9));
  s.AddLevel(true, kMode9, 0, 111, downloaded, NotDiagonal);
  EXPECT_EQ(Sorted(LoadHurdle(s.levels, kMode9, 0, 111)), LevelOf(downloaded, 9, NotDiagonal));
  // The answer comes from the same pack as the level.
  EXPECT_EQ(Sorted(LoadAnswer(s.levels, kMode9, 0, 111)), AnswerOf(downloaded, 9));
  // A pack that brings only a level still falls back to the built-in answer.
  s.levels.update_files().erase(AnswerFilePath(kMode9, 0, 111));
  EXPECT_EQ(Sorted(LoadAnswer(s.levels, kMode9, 0, 111)), AnswerOf(builtIn, 9));

  std::vector<std::string> strings;
  EXPECT_FALSE(LoadJson(s.levels, "json_g9/9_0_112.json", strings));
  EXPECT_TRUE(strings.empty());
  EXPECT_TRUE(LoadJson(s.levels, LevelFilePath(kMode9, 0, 111), strings));
  EXPECT_EQ(strings.size(), 81u);
}

TEST(SudokuGameSetup, NumberedLevelFromFileThenFromItsSave) {
  Device s;
  const Grid g = FindGrid(9);
  s.AddLevel(false, kModeX, 1, 4, g, NotDiagonal);
  GameStart start = StartNumberedLevel(s.levels, s.times(), std::nullopt, kModeX, 1, 4);
  ASSERT_TRUE(start.board);
  EXPECT_FALSE(start.solvedBefore);
  EXPECT_EQ(start.usedSeconds, 0);
  Board& b = *start.board;
  EXPECT_EQ(b.history_length(), 1);
  EXPECT_EQ(b.at(0, 0).kind, kPlayerCell);
  EXPECT_EQ(b.at(1, 0).kind, kGivenCell);
  EXPECT_EQ(b.answer().size(), 81u);
  b.Select(0, 0, true);
  b.PressDigit(3, kWriteNotes, true);
  b.ToggleFlag();
  const std::string payload = SavePayloadOf(b);
  ASSERT_EQ(payload.size(), kSaveBytes);

  // Coming back: the saved board, the running time, notes as notes and flags in place.
  WriteRunningTime(s.times(), kModeX, 1, 4, 73);
  GameStart again = StartNumberedLevel(s.levels, s.times(), payload, kModeX, 1, 4);
  ASSERT_TRUE(again.board);
  EXPECT_EQ(again.usedSeconds, 73);
  EXPECT_EQ(again.board->at(0, 0).digits(), (std::vector<int>{3}));
  EXPECT_TRUE(again.board->at(0, 0).ShowsNotes());
  EXPECT_EQ(again.board->at(0, 0).flag, 1);
  EXPECT_EQ(again.board->answer().size(), 81u);

  // A damaged save counts as none: the level file is used.
  GameStart damaged = StartNumberedLevel(s.levels, s.times(), payload.substr(0, 100), kModeX, 1, 4);
  ASSERT_TRUE(damaged.board);
  EXPECT_TRUE(damaged.board->at(0, 0).empty());
}

TEST(SudokuGameSetup, SolvedSaveRestartsTheLevel) {
  Device s;
  const Grid g = FindGrid(9);
  s.AddLevel(false, kMode9, 0, 2, g, NotDiagonal);
  GameStart start = StartNumberedLevel(s.levels, s.times(), std::nullopt, kMode9, 0, 2);
  Board& b = *start.board;
  for (int i = 0; i < 9; ++i) {
    b.Select(i, i, true);
    b.PressDigit(g[i * 9 + i], kWriteDigits, true);
  }
  ASSERT_TRUE(b.IsSuccess());
  WriteRunningTime(s.times(), kMode9, 0, 2, 500);
  GameStart again = StartNumberedLevel(s.levels, s.times(), SavePayloadOf(b), kMode9, 0, 2);
  ASSERT_TRUE(again.board);
  EXPECT_TRUE(again.solvedBefore);
  EXPECT_EQ(again.usedSeconds, 0);
  EXPECT_FALSE(again.board->IsSuccess());
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(again.board->at(i, i).empty());
  EXPECT_EQ(again.board->history_length(), 1);
}

TEST(SudokuGameSetup, MissingOrBrokenLevelGivesNoBoard) {
  Device s;
  EXPECT_FALSE(StartNumberedLevel(s.levels, s.times(), std::nullopt, kMode9, 0, 1).board);
  s.levels.resource_files()[LevelFilePath(kMode9, 0, 1)] = "[[\"0:0:0:1\"]]";
  EXPECT_FALSE(StartNumberedLevel(s.levels, s.times(), std::nullopt, kMode9, 0, 1).board);
  // A level without its answer plays, with an empty answer.
  const Grid g = FindGrid(9);
  s.levels.resource_files()[LevelFilePath(kMode9, 0, 1)] =
      WriteLevelFile(LevelOf(g, 9, NotDiagonal), 9);
  GameStart start = StartNumberedLevel(s.levels, s.times(), std::nullopt, kMode9, 0, 1);
  ASSERT_TRUE(start.board);
  EXPECT_TRUE(start.board->answer().empty());
}

TEST(SudokuGameSetup, RandomPuzzleStartContinueAndSolvedView) {
  SeedRandomPuzzles(11);
  HurdleList puzzle, answer;
  CreateNewData(1, puzzle, answer);
  std::string answerPayload;
  GameStart start = StartNewRandomPuzzle(kMode6, puzzle, answer, answerPayload);
  ASSERT_TRUE(start.board);
  EXPECT_EQ(answerPayload.size(), kRandomAnswerBytes);
  EXPECT_FALSE(HasSavedGame(kMode6, std::nullopt, answerPayload));
  EXPECT_FALSE(HasSavedGame(kMode6, std::string(), answerPayload));  // the emptied save of a solved puzzle

  Board& b = *start.board;
  const std::string save = SavePayloadOf(b);
  EXPECT_TRUE(HasSavedGame(kMode6, save, answerPayload));
  GameStart cont = ContinueRandomPuzzle(kMode6, save, answerPayload);
  ASSERT_TRUE(cont.board);
  EXPECT_FALSE(cont.solvedBefore);
  EXPECT_EQ(cont.board->answer(), answer);

  for (const auto& a : answer) {
    if (b.at(a.x, a.y).kind != kPlayerCell) continue;
    b.Select(a.x, a.y, true);
    b.PressDigit(a.value, kWriteDigits, true);
  }
  ASSERT_TRUE(b.IsSuccess());
  GameStart solved = ContinueRandomPuzzle(kMode6, SavePayloadOf(b), answerPayload);
  ASSERT_TRUE(solved.board);
  EXPECT_TRUE(solved.solvedBefore);
  // The continued game keeps working without its stored answer.
  GameStart noAnswer = ContinueRandomPuzzle(kMode6, save, std::nullopt);
  ASSERT_TRUE(noAnswer.board);
  EXPECT_TRUE(noAnswer.board->answer().empty());
}

// A save and an answer that belong to different puzzles (the save was overwritten by another
// puzzle while its answer file stayed, or the other way round) are no game to continue: hints
// would reveal the other puzzle's digits.
TEST(SudokuGameSetup, AnAnswerThatContradictsTheBoardMakesTheSaveUnreadable) {
  SeedRandomPuzzles(5);
  HurdleList puzzle, answer, otherPuzzle, otherAnswer;
  CreateNewData(0, puzzle, answer);
  do {
    otherPuzzle.clear();
    otherAnswer.clear();
    CreateNewData(0, otherPuzzle, otherAnswer);
  } while (otherAnswer == answer);
  std::string answerPayload, otherAnswerPayload;
  GameStart start = StartNewRandomPuzzle(kMode4, puzzle, answer, answerPayload);
  StartNewRandomPuzzle(kMode4, otherPuzzle, otherAnswer, otherAnswerPayload);
  ASSERT_TRUE(start.board);
  Board& b = *start.board;
  // Find a player cell, give it a hint: hint cells must agree with the answer too.
  for (const auto& a : answer)
    if (b.at(a.x, a.y).kind == kPlayerCell) {
      b.Select(a.x, a.y, true);
      ASSERT_TRUE(b.ApplyHint());
      break;
    }
  const std::string save = SavePayloadOf(b);

  EXPECT_TRUE(HasSavedGame(kMode4, save, answerPayload));
  EXPECT_TRUE(HasSavedGame(kMode4, save, std::nullopt)) << "a missing answer only costs the hints";
  EXPECT_FALSE(HasSavedGame(kMode4, save, otherAnswerPayload));
  EXPECT_TRUE(ContinueRandomPuzzle(kMode4, save, answerPayload).board);
  EXPECT_FALSE(ContinueRandomPuzzle(kMode4, save, otherAnswerPayload).board);

  // An answer that disagrees only with the hint cell is caught as well.
  HurdleList bent = answer;
  for (auto& a : bent)
    if (b.at(a.x, a.y).kind == kHintCell) a.value = a.value % 4 + 1;
  EXPECT_FALSE(HasSavedGame(kMode4, save, EncodeRandomAnswer(bent)));
}

}  // namespace
}  // namespace shudu
