/*
 * Drives cells and boards through selection, digit entry, hints, undo and saving, and checks the
 * state each step leaves behind. The board tests take a solved grid from FindGrid and let
 * MakeBoard empty chosen cells. They then call Select before entering, flagging, clearing or
 * asking for a hint, since those act on the selected cell. Grids are flat with the column first,
 * so the digit at column x and row y of an N by N board is g[x * N + y]. The answer is kept apart
 * from the cells, which lets a test omit it or supply one that disagrees with the grid.
 */
#include "games/sudoku/rules/board.h"

#include <gtest/gtest.h>

#include <set>

#include "games/sudoku/rules/hints.h"
#include "games/sudoku/rules/memory_stores.h"
#include "games/sudoku/rules/sudoku_keys.h"
#include "sudoku_test_grids.h"

namespace shudu {
namespace {

using testing::AnswerOf;
using testing::FindGrid;
using testing::Grid;
using testing::LevelOf;

// Names the bare bool that switches conflict marking on, so that the calls below can be read.
constexpr bool kCheckOn = true;

// Builds a board whose givens are the cells for which keep returns true; the others start as empty
// player cells. PushStep then records this starting state as step 0, the state that undo stops at
// and Replay returns to. The level check is an EXPECT because gtest's ASSERT macros need a
// function that returns void.
Board MakeBoard(int mode, const Grid& grid, const std::function<bool(int, int)>& keep,
                bool withAnswer = true) {
  const int n = BoardSizeOf(mode);
  auto board = Board::FromLevel(mode, LevelOf(grid, n, keep));
  EXPECT_TRUE(board.has_value());
  if (withAnswer) board->SetAnswer(AnswerOf(grid, n));
  board->PushStep();
  return *board;
}

// Collects the (x, y) of each cell carrying a conflict mark, so that a test can compare the exact
// set and would notice a stray mark elsewhere.
std::set<std::pair<int, int>> MarkedCells(const Board& b) {
  std::set<std::pair<int, int>> marked;
  for (int x = 0; x < b.size(); ++x)
    for (int y = 0; y < b.size(); ++y)
      if (b.at(x, y).error) marked.insert({x, y});
  return marked;
}

// ---- the cell ---------------------------------------------------------------------------------

TEST(SudokuCell, AddClearAndDelByKind) {
  Cell player;
  player.kind = kPlayerCell;
  player.AddValue(3, kShowLarge);
  player.AddValue(5, kShowNotes);  // a note added to a large 3 keeps the 3, as a note
  EXPECT_EQ(player.digits(), (std::vector<int>{3, 5}));
  EXPECT_TRUE(player.ShowsNotes());
  player.AddValue(5, kShowNotes);
  player.AddValue(0, kShowNotes);
  EXPECT_EQ(player.digits(), (std::vector<int>{3, 5}));  // a set: no duplicates, never 0
  // Deleting works on one digit and leaves the other note in place.
  player.DelValue(3, kShowNotes);
  EXPECT_EQ(player.digits(), (std::vector<int>{5}));

  // A new Cell is a given unless its kind is set. It accepts its first digit, even in note mode,
  // and is fixed from then on: 7 is dropped, and neither the forced clear nor the delete removes
  // 4.
  Cell given;
  given.AddValue(4, kShowNotes);
  given.AddValue(7, kShowNotes);
  EXPECT_EQ(given.digits(), (std::vector<int>{4}));
  EXPECT_FALSE(given.ShowsNotes());
  given.ClearValue(true);
  given.DelValue(4, kShowLarge);
  EXPECT_EQ(given.digits(), (std::vector<int>{4}));

  Cell hint;
  // A revealed digit survives an ordinary clear. The forced clear removes it and also turns the
  // cell back into a player cell, so it can be edited again.
  hint.kind = kHintCell;
  hint.AddValue(6, kShowLarge);
  hint.ClearValue(false);
  EXPECT_EQ(hint.digits(), (std::vector<int>{6}));
  EXPECT_EQ(hint.kind, kHintCell);
  hint.ClearValue(true);
  EXPECT_TRUE(hint.empty());
  EXPECT_EQ(hint.kind, kPlayerCell);
}

TEST(SudokuCell, BackgroundByKindAndHighlight) {
  struct Case {
    int kind, highlight;
    bool digits;
    CellBackground expected;
  } cases[] = {
      {kGivenCell, 0, true, CellBackground::kInitGrid},
      {kGivenCell, 1, true, CellBackground::kSelect1},
      {kGivenCell, 2, true, CellBackground::kSelect2},
      {kPlayerCell, 0, true, CellBackground::kEditGrid},
      {kPlayerCell, 0, false, CellBackground::kNone},
      {kPlayerCell, 1, true, CellBackground::kSelect1},
      {kPlayerCell, 1, false, CellBackground::kNone},  // an empty selected cell: bars only
      {kPlayerCell, 2, true, CellBackground::kSelect2},
      {kHintCell, 0, true, CellBackground::kEditGrid},
      {kHintCell, 1, true, CellBackground::kSelect1},
  };
  // A highlight replaces the background that the kind would give, except on an empty player cell,
  // which has no background even when selected.
  for (const auto& c : cases) {
    Cell cell;
    cell.kind = c.kind;
    if (c.digits) cell.AddValue(2, kShowLarge);
    cell.SetSelect(c.highlight);
    EXPECT_EQ(cell.Background(), c.expected) << c.kind << " " << c.highlight << " " << c.digits;
  }
  Cell marked;
  marked.kind = kPlayerCell;
  // The mark alone decides the picture here: the cell holds no digit.
  marked.SetErr(1);
  EXPECT_EQ(marked.LargeDigitPicture(), DigitPicture::kError);
}

// Positions are fractions of the cell size. For N = 9 the notes form three columns and three rows
// a quarter of the cell apart: 74 / 4 = 18.5, so digit 1 is at (18.5, 55.5), 5 in the middle at 37
// and 9 at (55.5, 18.5). For N = 6 there are two rows at one and two thirds of the height, and for
// N = 4 a two by two block at thirds. Digit 1 has the smallest x and the largest y.
TEST(SudokuCell, NotePositions) {
  struct Case {
    int n, digit;
    float x, y;
  } cases[] = {
      {9, 1, 18.5f, 55.5f}, {9, 5, 37.0f, 37.0f}, {9, 9, 55.5f, 18.5f},
      {6, 1, 112.0f / 3, 224.0f / 3}, {6, 6, 112.0f / 3 + 56.0f, 112.0f / 3},
      {4, 1, 169.0f / 3, 338.0f / 3}, {4, 4, 338.0f / 3, 169.0f / 3},
  };
  for (const auto& c : cases) {
    // The cell shrinks as N grows, and these sizes have to agree with the fractions in the table.
    const float size = c.n == 9 ? 74 : c.n == 6 ? 112 : 169;
    NotePosition p = CalcPosBy(c.n, c.digit, size, size);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.n << "/" << c.digit;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.n << "/" << c.digit;
  }
}

// ---- selection --------------------------------------------------------------------------------

TEST(SudokuBoard, SelectingAGivenHighlightsItsDigit) {
  const Grid g = FindGrid(9);
  Board b = MakeBoard(kMode9, g, [](int x, int) { return x != 0; });  // column 0 empty
  const int d = g[5 * 9 + 2];
  // Select returns whether the row and column bars are to be shown, not whether the selection
  // succeeded.
  EXPECT_FALSE(b.Select(5, 2, kCheckOn));  // a given hides the row and column bars
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      // The selected cell gets 1, the other visible copies of its digit get 2 and the rest 0. The
      // copy in column 0 was emptied, so x != 0 keeps it out of the expected matches.
      const int expected = (x == 5 && y == 2) ? 1 : (x != 0 && g[x * 9 + y] == d) ? 2 : 0;
      EXPECT_EQ(b.at(x, y).highlight, expected) << x << "," << y;
    }
  }
  // An empty player cell: no highlight anywhere, not even on itself; the bars show.
  EXPECT_TRUE(b.Select(0, 3, kCheckOn));
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) EXPECT_EQ(b.at(x, y).highlight, 0);
  EXPECT_EQ(b.at(0, 3).Background(), CellBackground::kNone);
  // A player cell with notes: only itself.
  b.PressDigit(4, kWriteNotes, kCheckOn);
  // Moving away and back makes Select compute the highlight again from what the cell holds now,
  // which is a note.
  b.Select(0, 6, kCheckOn);
  b.Select(0, 3, kCheckOn);
  EXPECT_EQ(b.at(0, 3).highlight, 1);
  EXPECT_EQ(b.at(5, 2).highlight, 0);
  // Outside the board: nothing changes.
  EXPECT_FALSE(b.Select(9, 0, kCheckOn));
  // The refused call keeps the earlier selection and does not drop it.
  EXPECT_EQ(b.selected(), (CellPos{0, 3}));
}

TEST(SudokuBoard, EnteringADigitHighlightsTheSameDigit) {
  const Grid g = FindGrid(9);
  Board b = MakeBoard(kMode9, g, [](int x, int y) { return !(x == 0 && y == 0); });
  b.Select(0, 0, kCheckOn);
  const int d = g[0];
  ASSERT_EQ(b.PressDigit(d, kWriteDigits, kCheckOn).outcome, DigitOutcome::kChanged);
  int same = 0;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) same += b.at(x, y).highlight == 2;
  // A solved 9x9 grid holds each digit nine times. The entered cell itself carries 1, which leaves
  // eight matches.
  EXPECT_EQ(same, 8);
  EXPECT_EQ(b.at(0, 0).highlight, 1);
}

// ---- conflict marks ---------------------------------------------------------------------------

TEST(SudokuBoard, ConflictMarksBothCellsAndClearsOnCorrection) {
  const Grid g = FindGrid(9);
  const int wrong = g[5 * 9 + 0];  // the digit of the given at (5, 0), in the same row as (0, 0)
  // Every other cell holding that digit is empty, so the row is the only conflict.
  Board b = MakeBoard(kMode9, g, [&](int x, int y) {
    if (x == 0 && y == 0) return false;
    return g[x * 9 + y] != wrong || (x == 5 && y == 0);
  });
  b.Select(0, 0, kCheckOn);
  b.PressDigit(wrong, kWriteDigits, kCheckOn);
  EXPECT_EQ(MarkedCells(b), (std::set<std::pair<int, int>>{{0, 0}, {5, 0}}));
  EXPECT_EQ(b.at(0, 0).LargeDigitPicture(), DigitPicture::kError);
  // The new digit replaces the wrong one without a clear first, and the marks are worked out again
  // for the whole board, so the given at (5, 0) loses its mark too.
  b.PressDigit(g[0], kWriteDigits, kCheckOn);
  EXPECT_TRUE(MarkedCells(b).empty());

  // The same entry with the option off marks nothing.
  b.PressDigit(wrong, kWriteDigits, false);
  EXPECT_TRUE(MarkedCells(b).empty());

  // Clearing a conflicting cell takes the marks away.
  b.PressDigit(wrong, kWriteDigits, kCheckOn);
  // The wrong digit was already in the cell. Pressing it again in digit mode leaves it there,
  // unlike a repeated note, and refreshes the marks under the option passed this time.
  ASSERT_FALSE(MarkedCells(b).empty());
  EXPECT_TRUE(b.PressClear(kCheckOn));
  EXPECT_TRUE(MarkedCells(b).empty());
  EXPECT_TRUE(b.at(0, 0).empty());
}

TEST(SudokuBoard, ConflictsInRegionAndWithPlayerCells) {
  const Grid g = FindGrid(9);
  // Region 0 (x 0..2, y 0..2) is empty; two of its player cells in different rows and columns
  // then repeat a digit.
  Board b = MakeBoard(kMode9, g, [](int x, int y) { return x > 2 || y > 2; });
  b.Select(0, 0, kCheckOn);
  // This is the digit the solved grid has at (0, 0), so it clashes with no given.
  b.PressDigit(g[0], kWriteDigits, kCheckOn);
  EXPECT_TRUE(MarkedCells(b).empty());
  b.Select(1, 1, kCheckOn);
  b.PressDigit(g[0], kWriteDigits, kCheckOn);
  // Only these two cells are checked, not the whole set, because column 1 and row 1 also hold
  // givens with this digit outside the region, and those clash with (1, 1) as well.
  EXPECT_TRUE(b.at(0, 0).error);
  EXPECT_TRUE(b.at(1, 1).error);
  // Notes never conflict, and entering notes removes every mark.
  b.PressDigit(g[0], kWriteNotes, kCheckOn);
  EXPECT_TRUE(MarkedCells(b).empty());
}

// ---- completion and lit digits ----------------------------------------------------------------

TEST(SudokuBoard, CompletedRowPlaysOnlyWhenItMatchesTheAnswer) {
  const Grid g = FindGrid(9);
  Board b = MakeBoard(kMode9, g, [](int, int y) { return y != 4; });
  // Only row 4 is empty, so each entry fills the last gap of its column, while the row is
  // completed by the ninth entry, at x = 8.
  for (int x = 0; x < 9; ++x) {
    b.Select(x, 4, kCheckOn);
    DigitResult r = b.PressDigit(g[x * 9 + 4], kWriteDigits, kCheckOn);
    EXPECT_EQ(r.completed.row.size(), x == 8 ? 9u : 0u) << x;
    EXPECT_EQ(r.completed.column.size(), 9u) << x;  // every column was full but for this cell
  }
  EXPECT_TRUE(b.IsSuccess());

  // A grid that keeps every rule but differs from the answer: no animation, still solved.
  std::vector<int> reversed;
  // Passing the digits in descending order makes the search arrive at a different valid grid; the
  // ASSERT_NE below confirms that it did.
  for (int d = 9; d >= 1; --d) reversed.push_back(d);
  const Grid other = FindGrid(9, {}, reversed);
  ASSERT_NE(other, g);
  Board c = MakeBoard(kMode9, other, [](int, int y) { return y != 4; }, false);
  // The cells follow one grid and the answer another, which separates the two tests: completed
  // compares with the answer, while IsSuccess looks only at the rules of the mode.
  c.SetAnswer(AnswerOf(g, 9));
  for (int x = 0; x < 9; ++x) {
    c.Select(x, 4, kCheckOn);
    EXPECT_TRUE(c.PressDigit(other[x * 9 + 4], kWriteDigits, kCheckOn).completed.row.empty());
  }
  EXPECT_TRUE(c.IsSuccess());

  // Without an answer only the filling counts.
  Board d = MakeBoard(kMode9, other, [](int, int y) { return y != 4; }, false);
  for (int x = 0; x < 9; ++x) {
    d.Select(x, 4, kCheckOn);
    DigitResult r = d.PressDigit(other[x * 9 + 4], kWriteDigits, kCheckOn);
    EXPECT_EQ(r.completed.row.size(), x == 8 ? 9u : 0u);
  }
}

TEST(SudokuBoard, DigitButtonLightsWhenEveryPlacementIsRight) {
  const Grid g = FindGrid(9);
  Board b = MakeBoard(kMode9, g, [&](int x, int y) { return g[x * 9 + y] != 7; });
  // Collects the emptied cells so they can be filled one at a time. The button must stay unlit
  // through the eighth 7 and light only with the ninth.
  std::vector<CellPos> sevens;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (g[x * 9 + y] == 7) sevens.push_back({x, y});
  ASSERT_EQ(sevens.size(), 9u);
  // The result is indexed by the digit itself, so entry 1 is the button for digit 1.
  EXPECT_EQ(b.DigitButtons()[1], DigitButtonLook::kLight);  // all givens, all right
  for (size_t i = 0; i < sevens.size(); ++i) {
    EXPECT_NE(b.DigitButtons()[7], DigitButtonLook::kLight);
    b.Select(sevens[i].x, sevens[i].y, kCheckOn);
    b.PressDigit(7, kWriteDigits, kCheckOn);
  }
  EXPECT_EQ(b.DigitButtons()[7], DigitButtonLook::kLight);
  // The selected cell's digits show as selected unless lit.
  b.Select(sevens[0].x, sevens[0].y, kCheckOn);
  // Adding a note turns the large 7 in this cell into a note. Only eight large sevens remain, so
  // the button of 7 loses its light and falls back to the selected look.
  b.PressDigit(3, kWriteNotes, kCheckOn);  // notes {3, 7}
  auto looks = b.DigitButtons();
  EXPECT_EQ(looks[3], DigitButtonLook::kLight);  // 3 is still complete elsewhere
  EXPECT_EQ(looks[7], DigitButtonLook::kSelected);
  EXPECT_EQ(looks[5], DigitButtonLook::kLight);

  // A full board with correct digits still lights nothing here, because placements are judged
  // against the answer and there is none.
  Board noAnswer = MakeBoard(kMode9, g, [](int, int) { return true; }, false);
  for (int d = 1; d <= 9; ++d) EXPECT_EQ(noAnswer.DigitButtons()[d], DigitButtonLook::kInit);
}

// ---- the solved test and the variants ---------------------------------------------------------

TEST(SudokuBoard, SolvedTestOfEachVariant) {
  using testing::AntiDiagonal;
  using testing::GroupDistinct;
  using testing::MainDiagonal;
  using testing::Window;
  const Grid plain = FindGrid(9);
  const Grid x = FindGrid(9, {MainDiagonal(), AntiDiagonal()});
  const Grid mainOnly = FindGrid(9, {MainDiagonal()});
  // P mode adds the main diagonal and two extra windows to the ordinary groups, so this grid is
  // searched with all three as constraints.
  const Grid p = FindGrid(9, {MainDiagonal(), Window(1, 5), Window(5, 1)});
  // These checks make sure the search did not satisfy, by chance, a group that a case below needs
  // to be broken. For the windows it is enough that one of the two repeats a digit.
  ASSERT_FALSE(GroupDistinct(mainOnly, 9, AntiDiagonal()));
  ASSERT_FALSE(GroupDistinct(p, 9, AntiDiagonal()));
  ASSERT_FALSE(GroupDistinct(mainOnly, 9, Window(1, 5)) && GroupDistinct(mainOnly, 9, Window(5, 1)));
  ASSERT_FALSE(GroupDistinct(plain, 9, MainDiagonal()));

  struct Case {
    const char* what;
    int mode;
    const Grid* grid;
    bool solved;
  } cases[] = {
      {"plain 9x9", kMode9, &plain, true},
      {"X with both diagonals", kModeX, &x, true},
      {"X repeating on the anti-diagonal", kModeX, &mainOnly, false},
      {"X repeating on the main diagonal", kModeX, &plain, false},
      {"P ignores the anti-diagonal", kModeP, &p, true},
      {"P with a window repeating", kModeP, &mainOnly, false},
      {"P repeating on the main diagonal", kModeP, &plain, false},
      {"9x9 ignores the diagonals", kMode9, &mainOnly, true},
  };
  for (const auto& c : cases) {
    // Each cell is a given, so no entry is involved and the result depends only on which groups
    // the mode checks.
    Board b = MakeBoard(c.mode, *c.grid, [](int, int) { return true; });
    EXPECT_EQ(b.IsSuccess(), c.solved) << c.what;
  }
}

TEST(SudokuBoard, NotesAndRuleBreaksAreNotSolved) {
  const Grid g = FindGrid(6);
  Board b = MakeBoard(kMode6, g, [](int x, int y) { return !(x == 2 && y == 3); });
  const int d = g[2 * 6 + 3];
  b.Select(2, 3, kCheckOn);
  b.PressDigit(d, kWriteNotes, kCheckOn);
  EXPECT_FALSE(b.IsSuccess());  // the right digit, but as a note
  // Gives a digit of 1..6 that is certainly not d: 3 becomes 4, and 6 wraps round to 1.
  b.PressDigit(d % 6 + 1, kWriteDigits, kCheckOn);
  EXPECT_FALSE(b.IsSuccess());
  b.PressDigit(d, kWriteDigits, kCheckOn);
  EXPECT_TRUE(b.IsSuccess());
}

// ---- buttons ----------------------------------------------------------------------------------

TEST(SudokuBoard, NoteModeTogglesAndSwitchesLargeDigits) {
  const Grid g = FindGrid(4);
  Board b = MakeBoard(kMode4, g, [](int x, int) { return x != 1; });
  // Nothing is selected on a new board, so the press has no target and reports that.
  EXPECT_EQ(b.PressDigit(2, kWriteDigits, kCheckOn).outcome, DigitOutcome::kNoSelection);
  b.Select(1, 0, kCheckOn);
  const int before = b.step();
  EXPECT_EQ(b.PressDigit(3, kWriteNotes, kCheckOn).outcome, DigitOutcome::kChanged);
  EXPECT_EQ(b.at(1, 0).digits(), (std::vector<int>{3}));
  EXPECT_TRUE(b.at(1, 0).ShowsNotes());
  b.PressDigit(3, kWriteNotes, kCheckOn);
  EXPECT_TRUE(b.at(1, 0).empty());
  // Adding a note and taking it away are two history steps, although the cell ends as it began.
  EXPECT_EQ(b.step(), before + 2);
  // A large digit pressed again in note mode becomes its only note.
  b.PressDigit(4, kWriteDigits, kCheckOn);
  b.PressDigit(4, kWriteNotes, kCheckOn);
  EXPECT_EQ(b.at(1, 0).digits(), (std::vector<int>{4}));
  EXPECT_TRUE(b.at(1, 0).ShowsNotes());
  // Digits above N do nothing.
  EXPECT_EQ(b.PressDigit(5, kWriteDigits, kCheckOn).outcome, DigitOutcome::kIgnored);
  // A given in note mode only takes the highlight; no history step.
  b.Select(0, 0, kCheckOn);
  const int steps = b.step();
  EXPECT_EQ(b.PressDigit(1, kWriteNotes, kCheckOn).outcome, DigitOutcome::kIgnored);
  EXPECT_EQ(b.step(), steps);
  EXPECT_EQ(b.at(0, 0).digits(), (std::vector<int>{g[0]}));
  // The tools are off while a given is selected, so both the flag and the clear refuse and return
  // false.
  EXPECT_FALSE(b.ToolsEnabled());
  EXPECT_FALSE(b.ToggleFlag());
  EXPECT_FALSE(b.PressClear(kCheckOn));
}

TEST(SudokuBoard, UndoRedoHistory) {
  const Grid g = FindGrid(9);
  Board b = MakeBoard(kMode9, g, [](int, int y) { return y != 4; });
  for (int x = 0; x < 3; ++x) {
    b.Select(x, 4, kCheckOn);
    // These digits need not fit the grid. History records whatever was entered, and plain values
    // make each state easy to tell apart.
    b.PressDigit(x + 1, kWriteDigits, kCheckOn);
  }
  b.BackStep();  // the second state: 1 and 2 entered
  EXPECT_EQ(b.at(0, 4).digits(), (std::vector<int>{1}));
  EXPECT_EQ(b.at(1, 4).digits(), (std::vector<int>{2}));
  EXPECT_TRUE(b.at(2, 4).empty());
  b.NextStep();
  EXPECT_EQ(b.at(2, 4).digits(), (std::vector<int>{3}));
  b.BackStep();
  // A new entry discards the redo entries.
  b.Select(5, 4, kCheckOn);
  b.PressDigit(9, kWriteDigits, kCheckOn);
  b.NextStep();
  // The redo state with 3 in this cell was discarded by the new entry, so NextStep had nowhere to
  // go and the 9 stays.
  EXPECT_TRUE(b.at(2, 4).empty());
  EXPECT_EQ(b.at(5, 4).digits(), (std::vector<int>{9}));
  // Back to the start, and no further.
  for (int i = 0; i < 6; ++i) b.BackStep();
  // The history held states 0 to 3: the start, the entries 1 and 2, and the 9 that replaced the 3.
  // Three of the six presses reached the start and the other three did nothing.
  EXPECT_EQ(b.step(), 0);
  for (int x = 0; x < 9; ++x) EXPECT_TRUE(b.at(x, 4).empty());
  EXPECT_EQ(b.at(0, 0).digits(), (std::vector<int>{g[0]}));  // givens untouched
}

TEST(SudokuBoard, UndoBringsNotesBackAsNotes) {
  const Grid g = FindGrid(9);
  Board b = MakeBoard(kMode9, g, [](int, int y) { return y != 4; });
  b.Select(0, 4, kCheckOn);
  // Each state has to remember per cell whether its digits are notes. The steps here mix the two
  // modes, so one mode for a whole step would restore one of the cells wrongly.
  b.PressDigit(5, kWriteNotes, kCheckOn);
  b.Select(1, 4, kCheckOn);
  b.PressDigit(2, kWriteDigits, kCheckOn);
  b.BackStep();
  EXPECT_TRUE(b.at(0, 4).ShowsNotes());
  EXPECT_TRUE(b.at(1, 4).empty());
  b.NextStep();
  // The note stays a note although the step was taken in digit mode.
  EXPECT_TRUE(b.at(0, 4).ShowsNotes());
  EXPECT_FALSE(b.at(1, 4).ShowsNotes());
  EXPECT_FALSE(b.IsSuccess());
}

TEST(SudokuBoard, HintsRevealTheAnswerForGood) {
  const Grid g = FindGrid(9);
  Board b = MakeBoard(kMode9, g, [](int, int y) { return y != 4; });
  MemoryKeyValueStore kv;
  // Nothing is selected yet. A refused hint costs nothing: the count below is still 3, the
  // starting amount of a store that holds no count.
  EXPECT_EQ(UseHint(b, kv, kCheckOn), HintOutcome::kNotAllowed);
  b.Select(3, 0, kCheckOn);  // a given
  EXPECT_EQ(UseHint(b, kv, kCheckOn), HintOutcome::kNotAllowed);
  EXPECT_EQ(GetHintCount(kv), 3);

  b.Select(3, 4, kCheckOn);
  b.PressDigit(1, kWriteNotes, kCheckOn);
  // The note is a history step of its own. The step number is taken after it, so the comparison
  // below covers the hint alone.
  const int steps = b.step();
  EXPECT_EQ(UseHint(b, kv, kCheckOn), HintOutcome::kRevealed);
  EXPECT_EQ(GetHintCount(kv), 2);
  EXPECT_EQ(b.step(), steps);  // no history step
  const Cell& c = b.at(3, 4);
  EXPECT_EQ(c.kind, kHintCell);
  EXPECT_EQ(c.digits(), (std::vector<int>{g[3 * 9 + 4]}));
  EXPECT_FALSE(c.ShowsNotes());
  EXPECT_EQ(c.LargeDigitPicture(), DigitPicture::kAnswer);
  // It cannot be changed, cleared or undone.
  EXPECT_EQ(b.PressDigit(2, kWriteDigits, kCheckOn).outcome, DigitOutcome::kCannotChange);
  EXPECT_EQ(b.PressDigit(2, kWriteNotes, kCheckOn).outcome, DigitOutcome::kCannotChange);
  EXPECT_FALSE(b.PressClear(kCheckOn));
  b.BackStep();
  b.BackStep();
  // Undoing past the note step does not touch the revealed digit, so undo cannot be used to take a
  // hint back.
  EXPECT_EQ(b.at(3, 4).digits(), (std::vector<int>{g[3 * 9 + 4]}));

  // Without an answer a hint changes nothing but is spent.
  b.SetAnswer({});
  b.Select(4, 4, kCheckOn);
  EXPECT_EQ(UseHint(b, kv, kCheckOn), HintOutcome::kNoAnswer);
  EXPECT_TRUE(b.at(4, 4).empty());
  EXPECT_EQ(GetHintCount(kv), 1);
  kv.SetInt(kKeyHintCount, 0);
  // The board still has no answer here, so this result shows that the remaining count is tested
  // before the answer is looked up.
  EXPECT_EQ(UseHint(b, kv, kCheckOn), HintOutcome::kNoHintsLeft);
  EXPECT_EQ(WatchCb(kv, 1), 0);  // closed early
  // The second argument is a result code, with 0 for a video watched to the end. That adds three
  // hints to the empty count, and the new total is returned.
  EXPECT_EQ(WatchCb(kv, 0), 3);
  // The label shows at most 999, while smaller counts are printed as they are.
  EXPECT_EQ(HintLabelText(1500), "999");
  EXPECT_EQ(HintLabelText(42), "42");
}

// A hint into a cell whose wrong digit clashed with a given takes the clash away with the digit.
TEST(SudokuBoard, AHintRefreshesTheConflictMarks) {
  const Grid g = FindGrid(9);
  // The wrong digit goes in with marking on, so marks exist in both rounds. Only the hint runs
  // with the option varied, and it has to remove them either way, since a mark left behind would
  // point at a clash that is gone.
  for (bool checkErr : {true, false}) {
    Board b = MakeBoard(kMode9, g, [](int, int y) { return y != 4; });
    MemoryKeyValueStore kv;
    b.Select(3, 4, kCheckOn);
    b.PressDigit(g[3 * 9 + 0], kWriteDigits, kCheckOn);  // the given at (3, 0) in the same column
    ASSERT_TRUE(MarkedCells(b).count({3, 0}) && MarkedCells(b).count({3, 4}));
    ASSERT_EQ(UseHint(b, kv, checkErr), HintOutcome::kRevealed);
    EXPECT_TRUE(MarkedCells(b).empty()) << "conflict option " << checkErr;
  }
}

TEST(SudokuBoard, FlagsAreNotUndoneAndReplayClearsEverything) {
  const Grid g = FindGrid(9);
  Board b = MakeBoard(kMode9, g, [](int, int y) { return y != 4; });
  b.Select(0, 4, kCheckOn);
  // g[4] is the answer for (0, 4), since x is 0. The entry is 1 unless that is the answer, then 2,
  // so the digit is wrong in either case.
  b.PressDigit(g[4] == 1 ? 2 : 1, kWriteDigits, kCheckOn);
  EXPECT_TRUE(b.ToggleFlag());
  b.BackStep();
  // The digit is undone but the flag remains, because flags are not part of the history states.
  EXPECT_EQ(b.at(0, 4).flag, 1);
  b.NextStep();
  b.Select(1, 4, kCheckOn);
  MemoryKeyValueStore kv;
  ASSERT_EQ(UseHint(b, kv, kCheckOn), HintOutcome::kRevealed);
  b.Replay();
  EXPECT_FALSE(b.selected().has_value());
  EXPECT_EQ(b.step(), 0);
  // Only the starting state is left, so neither undo nor redo can bring back anything from before
  // the replay.
  EXPECT_EQ(b.history_length(), 1);
  for (int x = 0; x < 9; ++x) {
    const Cell& c = b.at(x, 4);
    EXPECT_TRUE(c.empty());
    // The revealed cell at (1, 4) is covered by this check: replay empties it and makes it
    // editable again.
    EXPECT_EQ(c.kind, kPlayerCell);
    EXPECT_EQ(c.flag, 0);
    EXPECT_EQ(c.error, 0);
    EXPECT_EQ(c.highlight, 0);
  }
  EXPECT_EQ(b.at(0, 0).digits(), (std::vector<int>{g[0]}));
  EXPECT_EQ(GetHintCount(kv), 2);  // hints spent are not returned
}

// ---- saved games ------------------------------------------------------------------------------

TEST(SudokuBoard, SaveKeepsEveryCellField) {
  const Grid g = FindGrid(9);
  Board b = MakeBoard(kMode9, g, [](int, int y) { return y != 4; });
  b.Select(0, 4, kCheckOn);
  b.PressDigit(3, kWriteNotes, kCheckOn);
  b.PressDigit(7, kWriteNotes, kCheckOn);
  // The flag goes on the cell with two notes, so one cell exercises the digits, the note mode and
  // the flag together in the round trip.
  b.ToggleFlag();
  b.Select(1, 4, kCheckOn);
  b.PressDigit(g[1 * 9 + 4], kWriteDigits, kCheckOn);
  auto back = Board::FromSave(kMode9, b.ToSave());
  ASSERT_TRUE(back.has_value());
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      const Cell& a = b.at(x, y);
      const Cell& c = back->at(x, y);
      EXPECT_EQ(a.digits(), c.digits());
      EXPECT_EQ(a.kind, c.kind);
      EXPECT_EQ(a.region, c.region);
      EXPECT_EQ(a.flag, c.flag);
      EXPECT_EQ(a.showMode, c.showMode);
      EXPECT_EQ(a.highlight, c.highlight);  // 9x9 keeps the same-digit highlight
    }
  }
  EXPECT_EQ(back->at(0, 4).digits(), (std::vector<int>{3, 7}));
  EXPECT_TRUE(back->at(0, 4).ShowsNotes());
  EXPECT_EQ(back->at(0, 4).flag, 1);
}

TEST(SudokuBoard, SmallBoardsRestoreSameDigitHighlightAsSelected) {
  const Grid g = FindGrid(4);
  Board b = MakeBoard(kMode4, g, [](int, int) { return true; });
  b.Select(0, 0, kCheckOn);
  ShuDuData_V1 data = b.ToSave();
  int twos = 0;
  for (int k = 0; k < 16; ++k) twos += data.cells[k].highlight == 2;
  // A 4x4 grid holds each digit four times. The selected cell is saved as 1, which leaves three
  // cells saved as 2.
  ASSERT_EQ(twos, 3);
  auto back = Board::FromSave(kMode4, data);
  ASSERT_TRUE(back);
  int ones = 0;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) ones += back->at(x, y).highlight == 1;
  // All three saved as 2 come back as 1, which with the selected cell makes four.
  EXPECT_EQ(ones, 4);
}

TEST(SudokuBoard, DamagedSavesAreNoGame) {
  const Grid g = FindGrid(6);
  // The undamaged save must load first; otherwise the refusals below would prove nothing about the
  // damage.
  const ShuDuData_V1 good = MakeBoard(kMode6, g, [](int, int) { return true; }).ToSave();
  ASSERT_TRUE(Board::FromSave(kMode6, good));
  // Each case changes the save in one way. On a 6x6 board columns, rows and regions run from 0 to
  // 5 and digits go up to 6, so 6, 6 and 7 are the first values out of range. Records carry their
  // own x and y, so copying record 4 over record 3 names one cell twice and leaves another without
  // a record.
  struct Case {
    const char* what;
    std::function<void(ShuDuData_V1&)> damage;
  } cases[] = {
      {"x outside", [](ShuDuData_V1& d) { d.cells[3].x = 6; }},
      {"y negative", [](ShuDuData_V1& d) { d.cells[3].y = -1; }},
      {"a cell twice", [](ShuDuData_V1& d) { d.cells[3] = d.cells[4]; }},
      {"kind 3", [](ShuDuData_V1& d) { d.cells[0].kind = 3; }},
      {"region 6", [](ShuDuData_V1& d) { d.cells[0].region = 6; }},
      {"digit 7", [](ShuDuData_V1& d) { d.cells[0].values[1] = 7; }},
      {"digit negative", [](ShuDuData_V1& d) { d.cells[0].values[0] = -2; }},
      {"all zero", [](ShuDuData_V1& d) { d = ShuDuData_V1(); }},
  };
  for (const auto& c : cases) {
    // Each case damages a new copy, so a refusal can only come from its own change.
    ShuDuData_V1 d = good;
    c.damage(d);
    EXPECT_FALSE(Board::FromSave(kMode6, d).has_value()) << c.what;
  }
  // Records beyond the board's cells are not read.
  ShuDuData_V1 tail = good;
  // A 6x6 board uses records 0 to 35, so record 40 is past its end and a kind that would be
  // refused earlier has no effect.
  tail.cells[40].kind = 99;
  EXPECT_TRUE(Board::FromSave(kMode6, tail).has_value());
}

}  // namespace
}  // namespace shudu
