// What every Sudoku dialog shares, through the driver: a dimmed layer of its own opacity that
// keeps touches from the game below, a box that drops in from above the screen with a small
// bounce and rests at 57 % of the height, and a close that shrinks the box before the dialog goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "sudoku_list_session.h"

namespace {

using namespace sudokulist;

constexpr float kRestY = 1280 * 0.57f;

struct DialogCase {
  const char* name;      // the dialog's layer name
  int dim;               // opacity of its dim
  const char* box;       // its box picture
  std::function<void(SudokuSession&)> open;
};

void OpenPause(SudokuSession& s) {
  s.OpenLevel(2, 0, 1);
  ASSERT_TRUE(s.TapButton(201));
}
void OpenConfirm(SudokuSession& s) {
  OpenPause(s);
  s.Ok("wait 0.6");
  Tap(s, "Replay");
}
void OpenTip(SudokuSession& s) {
  s.OpenLevel(2, 0, 1);
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (s.Cell(x, y).kind == "player") {
        s.TapCell(x, y);
        ASSERT_TRUE(s.TapButton(12));  // the flag tool, first use
        return;
      }
  FAIL() << "no player cell";
}
void SolveFourByFour(SudokuSession& s, int level) {
  s.OpenLevel(0, 0, level);
  s.SolveWith(sudokutest::LevelAnswer(0, 0, level));
  s.Ok("frames 1");
}

std::vector<DialogCase> Cases() {
  return {
      {"PauseLayer", 120, "Pause/MsgBox.png", OpenPause},
      {"ConfirmLayer", 128, "Tip/Frame.png", OpenConfirm},
      {"TipLayer", 120, "Tip/Frame.png", OpenTip},
      {"SuccessLayerName", 128, "OverLayer/MsgBox.png", [](SudokuSession& s) { SolveFourByFour(s, 1); }},
      {"CleanLayer", 128, "CleanLayer/MsgBox.png", [](SudokuSession& s) { SolveFourByFour(s, 60); }},
  };
}

class SudokuDialogForm : public ::testing::TestWithParam<int> {};

// Waits frame by frame (at most `frames`) until the dialog is there.
bool WaitFor(SudokuSession& s, const std::string& name, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (s.Exists(name)) return true;
    s.Ok("frames 1");
  }
  return s.Exists(name);
}

TEST_P(SudokuDialogForm, DropsInFromAboveBouncesAndRestsDimmed) {
  const DialogCase c = Cases()[size_t(GetParam())];
  SessionSetup setup;
  setup.tipsSeen = false;
  SudokuSession s(setup);
  c.open(s);
  ASSERT_TRUE(WaitFor(s, c.name, 200)) << c.name;
  rapidjson::Document layer = TreeNode(s, c.name);
  const rapidjson::Value* dim = ChildNamed(layer, "Dim");
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ((*dim)["opacity"].GetInt(), c.dim);
  const rapidjson::Value* box = ChildNamed(layer, "MsgBox");
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ((*box)["picture"].GetString(), c.box);
  const float height = (*box)["box"][3].GetFloat();
  EXPECT_GT((*box)["y"].GetFloat(), 1280 + height / 2 - 120) << "the box starts above the screen";

  float highest = 0, lowest = 1e9f;
  for (int frame = 0; frame < 40; ++frame) {
    s.Ok("frames 1");
    const float y = s.Find("MsgBox")["y"].GetFloat();
    if (frame >= 16) highest = std::max(highest, y);  // after the drop
    lowest = std::min(lowest, y);
  }
  EXPECT_GT(highest, kRestY + 2) << "a small bounce up";
  EXPECT_LT(highest, kRestY + 30);
  EXPECT_GT(lowest, kRestY - 15);
  rapidjson::Document rest = s.Find("MsgBox");
  EXPECT_NEAR(rest["y"].GetFloat(), kRestY, 0.5f);
  EXPECT_NEAR(rest["x"].GetFloat(), 360, 0.5f);
  EXPECT_EQ(s.finish(), 0);
}

std::string DialogName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Pause", "Confirm", "Tip", "Success", "Clean"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, SudokuDialogForm, ::testing::Range(0, 5), DialogName);

TEST(SudokuDialogFormTouches, NothingBelowAnOpenDialogReactsAndClosingShrinksTheBoxFirst) {
  SudokuSession s;
  s.OpenLevel(2, 0, 1);
  // A player cell that is not selected.
  int cx = -1, cy = -1;
  for (int x = 0; x < 9 && cx < 0; ++x)
    for (int y = 0; y < 9 && cx < 0; ++y) {
      sudokutest::CellView c = s.Cell(x, y);
      if (c.kind == "player" && c.highlight == 0) cx = x, cy = y;
    }
  ASSERT_GE(cx, 0);
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.6");
  ASSERT_TRUE(s.Exists("PauseLayer"));
  const std::string clock = s.Text("clock");
  s.TapCell(cx, cy);
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 1.5");
  EXPECT_EQ(s.Cell(cx, cy).highlight, 0) << "the board under the dialog took a touch";
  EXPECT_EQ(s.Text("clock"), clock) << "the game stays stopped";

  const float width = s.Find("MsgBox")["box"][2].GetFloat();
  Tap(s, "Continue");
  s.Ok("frames 9");
  ASSERT_TRUE(s.Exists("PauseLayer")) << "the box shrinks before the dialog goes";
  const float shrinking = s.Find("MsgBox")["box"][2].GetFloat();
  EXPECT_LT(shrinking, width * 0.8f);
  EXPECT_GT(shrinking, width * 0.1f);
  s.Ok("wait 0.3");
  EXPECT_FALSE(s.Exists("PauseLayer"));
  s.Ok("wait 2");
  EXPECT_NE(s.Text("clock"), clock) << "continue lets the clock run";
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
