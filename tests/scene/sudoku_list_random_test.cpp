// The random puzzle area of the 4x4 and 6x6 level lists through the driver: the preview, a
// refresh that asks only over a started game, start and continue, and the way back to the
// numbered levels.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "sudoku_list_session.h"

namespace {

using namespace sudokulist;

// The digits of the preview (or of the board), [x][y], 0 for an empty cell.
std::vector<std::vector<int>> Digits(SudokuSession& s, int n) {
  std::vector<std::vector<int>> out(n, std::vector<int>(n, 0));
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      sudokutest::CellView c = s.Cell(x, y);
      EXPECT_TRUE(c.found) << x << "," << y;
      if (c.digits.size() == 1 && !c.notes) out[x][y] = c.digits[0];
    }
  return out;
}

int EmptyCount(const std::vector<std::vector<int>>& d) {
  int empty = 0;
  for (const auto& col : d)
    for (int v : col) empty += v == 0 ? 1 : 0;
  return empty;
}

bool SaveHoldsAGame(SudokuSession& s, const std::string& name) {
  std::optional<std::string> bytes = s.File(name);
  if (!bytes || bytes->empty()) return false;
  std::optional<std::string> payload = sudokutest::RecordPayload(*bytes);
  return payload && !payload->empty();
}

TEST(SudokuListRandom, APreviewRefreshesFreelyUntilStartedThenContinuesOrAsksBeforeItGoes) {
  SudokuSession s;
  OpenListFromMenu(s, 1);
  EXPECT_EQ(s.Picture("Kind_0"), "SelectHurdleScene/Biaozhun_Light.png");
  EXPECT_TRUE(s.Exists("LevelPages"));
  EXPECT_FALSE(s.Exists("RandomGrid"));

  Tap(s, "Kind_1");
  s.Ok("frames 2");
  EXPECT_EQ(s.KvInt("SudoTag_1", -1), 1);
  EXPECT_EQ(s.Picture("Kind_1"), "SelectHurdleScene/Random_Light.png");
  EXPECT_EQ(s.Picture("Kind_0"), "SelectHurdleScene/Biaozhun_Dark.png");
  EXPECT_FALSE(s.Exists("LevelPages"));
  ASSERT_TRUE(s.Exists("RandomGrid"));
  EXPECT_EQ(s.Picture("RandomGrid"), "Main/Grid6.png");
  EXPECT_FALSE(s.Exists("cell_6_0")) << "a 6x6 preview";
  EXPECT_EQ(s.Picture("Start"), "SelectHurdleScene/KaiShiYouXi.png");
  const auto first = Digits(s, 6);
  EXPECT_GE(EmptyCount(first), 13);

  // Nothing was started: a new puzzle at once, no question.
  Tap(s, "Refresh");
  s.Ok("frames 2");
  EXPECT_FALSE(s.Exists("RandRefreshLayer"));
  const auto second = Digits(s, 6);
  EXPECT_NE(first, second);

  // Start plays exactly the puzzle shown.
  Tap(s, "Start");
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("Normal9LayerName"));
  EXPECT_EQ(s.Picture("title"), "Main/LiuGongRand.png");
  EXPECT_EQ(Digits(s, 6), second);
  int ex = -1, ey = -1;
  for (int x = 0; x < 6 && ex < 0; ++x)
    for (int y = 0; y < 6 && ex < 0; ++y)
      if (second[x][y] == 0) ex = x, ey = y;
  ASSERT_GE(ex, 0);
  s.TapCell(ex, ey);
  s.TapButton(2);
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.6");
  Tap(s, "SelectHurdle");
  s.Ok("wait 2");

  // Back on the list the kind is remembered and the game waits to be continued.
  ASSERT_TRUE(s.Exists("RandomGrid"));
  EXPECT_EQ(s.Picture("Start"), "SelectHurdleScene/Contine.png");
  auto saved = second;
  saved[ex][ey] = 2;
  EXPECT_EQ(Digits(s, 6), saved) << "the preview shows the saved game";
  Tap(s, "Start");
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("Normal9LayerName"));
  EXPECT_EQ(s.Cell(ex, ey).digits, std::vector<int>{2});
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.6");
  Tap(s, "SelectHurdle");
  s.Ok("wait 2");

  // A started game is only thrown away after asking; the back key and cancel keep it.
  Tap(s, "Refresh");
  s.Ok("wait 0.6");
  ASSERT_TRUE(s.Exists("RandRefreshLayer"));
  s.Ok("back");
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("RandRefreshLayer"));
  EXPECT_TRUE(s.Exists("SelectHurdleLayer")) << "the back key closes the question first";
  Tap(s, "Refresh");
  s.Ok("wait 0.6");
  ASSERT_TRUE(s.Exists("RandRefreshLayer"));
  Tap(s, "Cancel");
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("RandRefreshLayer"));
  EXPECT_EQ(s.Picture("Start"), "SelectHurdleScene/Contine.png");
  EXPECT_TRUE(SaveHoldsAGame(s, "6_1_0.sodu"));
  Tap(s, "Refresh");
  s.Ok("wait 0.6");
  Tap(s, "Confirm");
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("RandRefreshLayer"));
  EXPECT_EQ(s.Picture("Start"), "SelectHurdleScene/KaiShiYouXi.png");
  EXPECT_FALSE(SaveHoldsAGame(s, "6_1_0.sodu"));
  EXPECT_NE(Digits(s, 6), saved);

  // Back to the numbered levels.
  Tap(s, "Kind_0");
  s.Ok("frames 2");
  EXPECT_EQ(s.KvInt("SudoTag_1", -1), 0);
  EXPECT_FALSE(s.Exists("RandomArea"));
  EXPECT_TRUE(s.Exists("LevelPages"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuListRandom, TheFourByFourListOpensOnItsRandomPuzzleWhenThatWasChosen) {
  SessionSetup setup;
  setup.storeLines = {"SudoTag_0 int 1"};
  SudokuSession s(setup);
  OpenListFromMenu(s, 0);
  EXPECT_EQ(s.Picture("Kind_1"), "SelectHurdleScene/Random_Light.png");
  ASSERT_TRUE(s.Exists("RandomGrid"));
  EXPECT_EQ(s.Picture("RandomGrid"), "Main/Grid4.png");
  EXPECT_TRUE(s.Exists("cell_3_3"));
  EXPECT_FALSE(s.Exists("cell_4_0"));
  EXPECT_GE(EmptyCount(Digits(s, 4)), 8);
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuListRandom, ADamagedSaveCountsAsNoneAndANewPuzzleIsOffered) {
  DataDir dir;
  WriteTextFile(dir / "6_1_0.sodu", "not a record at all");
  SessionSetup setup;
  setup.storeLines = {"SudoTag_1 int 1"};
  SudokuSession s(setup, dir.path());
  OpenListFromMenu(s, 1);
  ASSERT_TRUE(s.Exists("RandomGrid"));
  EXPECT_EQ(s.Picture("Start"), "SelectHurdleScene/KaiShiYouXi.png");
  Tap(s, "Refresh");
  s.Ok("frames 2");
  EXPECT_FALSE(s.Exists("RandRefreshLayer"));
  EXPECT_EQ(s.finish(), 0);
}

// The first empty player cell of the board shown.
std::pair<int, int> EmptyPlayerCell(SudokuSession& s, int n) {
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      sudokutest::CellView c = s.Cell(x, y);
      if (c.kind != "given" && c.digits.empty()) return {x, y};
    }
  ADD_FAILURE() << "no empty cell";
  return {0, 0};
}

// A move and the back key at once (keyboard play): the list reads the save that was just queued.
// A save whose stored answer belongs to another puzzle is no game to continue.
TEST(SudokuListRandom, TheListSeesTheLastMoveAndRefusesASaveOfAnotherPuzzle) {
  DataDir dir;
  SessionSetup setup;
  setup.storeLines = {"SudoTag_0 int 1"};
  SudokuSession s(setup, dir.path());
  s.OpenRandom(0);
  auto [x, y] = EmptyPlayerCell(s, 4);
  s.TapCell(x, y);
  s.Key("3");
  s.LeaveForList();
  ASSERT_TRUE(s.Exists("RandomGrid"));
  EXPECT_EQ(s.Picture("Start"), "SelectHurdleScene/Contine.png");
  EXPECT_EQ(Digits(s, 4)[x][y], 3);
  const std::optional<std::string> firstSave = s.File("4_1_0.sodu");
  ASSERT_TRUE(firstSave);

  // A second puzzle replaces the first, answer file and all.
  Tap(s, "Refresh");
  s.Ok("wait 0.6");
  Tap(s, "Confirm");
  s.Ok("wait 0.5");
  Tap(s, "Start");
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("Normal9LayerName"));
  std::tie(x, y) = EmptyPlayerCell(s, 4);
  s.TapCell(x, y);
  s.Key("1");
  s.LeaveForList();

  // The first puzzle's save comes back beside the second puzzle's answer while the list offers
  // to continue: "continue" starts a new puzzle instead of doing nothing.
  EXPECT_EQ(s.Picture("Start"), "SelectHurdleScene/Contine.png");
  WriteTextFile(dir / "4_1_0.sodu", *firstSave);
  Tap(s, "Start");
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("Normal9LayerName"));
  EXPECT_TRUE(s.Exists("btn_1"));
  EXPECT_EQ(s.Text("clock"), "00:00");
  s.LeaveForList();
  EXPECT_EQ(s.Picture("Start"), "SelectHurdleScene/KaiShiYouXi.png");
  rapidjson::Document refused = s.Send("sudoku-continue 0");
  EXPECT_FALSE(refused["ok"].GetBool());
  EXPECT_EQ(s.finish(), 1) << "the refused continue is the one failed command";
}

}  // namespace
