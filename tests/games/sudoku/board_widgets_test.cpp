// The board's widgets drawn from the rules' cell model: backgrounds by kind and highlight, the
// digit strips, large digits and notes, flags, cell places in the grid pictures, and the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/sudoku/board/board_geometry.h"
#include "games/sudoku/board/didit_layout.h"
#include "games/sudoku/board/hms_layout.h"
#include "games/sudoku/rules/cell.h"
#include "stage/director.h"
#include "stage/ref.h"

namespace shudu {
namespace {

// The director is shared by all tests, so it is reset on both sides of each one. Tests never
// delete what create() returns; the autorelease pool is drained at the end, after the director has
// let go of its state.
class BoardWidgets : public ::testing::Test {
 protected:
  void SetUp() override { stage::Director::instance().reset(); }
  void TearDown() override {
    stage::Director::instance().reset();
    stage::AutoreleasePool::instance().drain();
  }
};

// Builds a model cell by adding the digits one at a time in the given mode. Error and flag keep
// the defaults of Cell, and tests that need them set them afterwards.
Cell Make(int kind, std::vector<int> digits, int showMode = kShowLarge, int highlight = 0) {
  Cell c;
  c.kind = kind;
  for (int d : digits) c.AddValue(d, showMode);
  // Needed when there are no digits: the loop doesn't run then, and AddValue never gets to see the
  // mode.
  c.showMode = showMode;
  c.highlight = highlight;
  return c;
}

// A highlight of 1 or 2 replaces the picture of the kind, and a player cell without digits has no
// picture, highlighted or not. Hint cells share the plain background of player cells. What
// describe reports must agree with BackgroundPicture.
TEST_F(BoardWidgets, BackgroundFollowsKindHighlightAndContent) {
  struct Case {
    int kind;
    std::vector<int> digits;
    int highlight;
    const char* picture;
  };
  const Case cases[] = {
      {kGivenCell, {5}, 0, "Main/g9/InitGrid.png"},
      {kGivenCell, {5}, 1, "Main/g9/Select1.png"},
      {kGivenCell, {5}, 2, "Main/g9/Select2.png"},
      {kPlayerCell, {}, 0, ""},
      {kPlayerCell, {}, 1, ""},  // only the row and column bars show an empty selected cell
      {kPlayerCell, {3}, 0, "Main/g9/EditGrid.png"},
      {kPlayerCell, {3}, 1, "Main/g9/Select1.png"},
      {kPlayerCell, {3}, 2, "Main/g9/Select2.png"},
      {kHintCell, {7}, 0, "Main/g9/EditGrid.png"},
      {kHintCell, {7}, 1, "Main/g9/Select1.png"},
  };
  for (const Case& c : cases) {
    CDiditLayout* cell = CDiditLayout::create();
    cell->Show(Make(c.kind, c.digits, kShowLarge, c.highlight));
    EXPECT_EQ(cell->BackgroundPicture(), c.picture) << "kind " << c.kind << " highlight " << c.highlight;
    stage::NodeDescription d;
    cell->describe(d);
    EXPECT_EQ(d.picture, c.picture);
  }
}

// An error outranks the kind, so a wrong given digit and a wrong player digit both take the error
// strip. Without an error, given, player and hint cells each have their own strip.
TEST_F(BoardWidgets, LargeDigitsUseTheStripOfTheirKindCentred) {
  struct Case {
    int kind;
    bool error;
    const char* strip;
  };
  const Case cases[] = {{kGivenCell, false, "Main/g9/OriginNumbers/OriginNum.png"},
                        {kPlayerCell, false, "Main/g9/EditNumbers/EditNum.png"},
                        {kHintCell, false, "Main/g9/AnswerNumber/AnswerNum.png"},
                        {kPlayerCell, true, "Main/g9/ErrNumbers/ErrNum.png"},
                        {kGivenCell, true, "Main/g9/ErrNumbers/ErrNum.png"}};
  for (const Case& c : cases) {
    Cell model = Make(c.kind, {4});
    model.error = c.error ? 1 : 0;
    CDiditLayout* cell = CDiditLayout::create();
    cell->Show(model);
    ASSERT_EQ(cell->DrawnLabels().size(), 1u);
    const stage::CharMapLabel* label = cell->DrawnLabels()[0];
    EXPECT_EQ(label->picture(), c.strip);
    EXPECT_EQ(label->text(), "4");
    EXPECT_EQ(label->itemWidth(), 30);
    EXPECT_EQ(label->itemHeight(), 43);
    // The middle of a 74 wide cell. The widget is neither moved nor put under a parent, so world
    // coordinates equal coordinates within the cell.
    EXPECT_EQ(label->worldBoundingBox().midX(), 37);
    EXPECT_EQ(label->worldBoundingBox().midY(), 37);
  }
}

// Notes fill a 3 x 3 pattern by value and not by order of entry, with y growing upwards. Digit d
// has column (d - 1) % 3 and line (d - 1) / 3 from the top, and places lie w/4 apart: 1 is at
// (18.5, 55.5), 5 at (37, 37) and 9 at (55.5, 18.5).
TEST_F(BoardWidgets, NotesSitOnTheirPlacesWithTheSmallStrip) {
  CDiditLayout* cell = CDiditLayout::create();
  cell->Show(Make(kPlayerCell, {1, 5, 9}, kShowNotes));
  ASSERT_EQ(cell->DrawnLabels().size(), 3u);
  const float w = 74;
  const stage::Vec2 want[] = {{w / 4, 3 * w / 4}, {w / 2, w / 2}, {3 * w / 4, w / 4}};
  for (size_t i = 0; i < 3; ++i) {
    const stage::CharMapLabel* label = cell->DrawnLabels()[i];
    EXPECT_EQ(label->picture(), "Main/g9/TipNumbers/TipNum.png");
    EXPECT_EQ(label->itemWidth(), 15);
    EXPECT_FLOAT_EQ(label->worldBoundingBox().midX(), want[i].x);
    EXPECT_FLOAT_EQ(label->worldBoundingBox().midY(), want[i].y);
  }
  // A note added in note mode keeps a large digit as a note as well.
  Cell model = Make(kPlayerCell, {3});
  // The 3 was entered as a large digit; adding 5 as a note switches the whole cell to notes, so
  // both are drawn with the small strip. Showing it on the same widget also proves that the three
  // earlier labels are replaced, not added to.
  model.AddValue(5, kShowNotes);
  cell->Show(model);
  ASSERT_EQ(cell->DrawnLabels().size(), 2u);
  EXPECT_EQ(cell->DrawnLabels()[0]->picture(), "Main/g9/TipNumbers/TipNum.png");
  // Emptying the cell takes every label and the background away.
  cell->Show(Make(kPlayerCell, {}));
  EXPECT_TRUE(cell->DrawnLabels().empty());
  EXPECT_EQ(cell->BackgroundPicture(), "");
}

// The widget made for a board size fixes its cell size, its picture folder and how many notes
// share a line.
TEST_F(BoardWidgets, SmallBoardsUseTheirPicturesAndNoteLayouts) {
  CDiditLayout* six = CreateCellWidget(6);
  EXPECT_EQ(six->size(), g_sizeG6Digit);
  six->Show(Make(kPlayerCell, {1, 2, 3, 4}, kShowNotes));
  ASSERT_EQ(six->DrawnLabels().size(), 4u);
  EXPECT_EQ(six->DrawnLabels()[0]->picture(), "Main/g6/TipNumbers/TipNum.png");
  // Three to a line, w/4 apart and centred across the cell; two lines.
  EXPECT_FLOAT_EQ(six->DrawnLabels()[0]->worldBoundingBox().midX(), 112.f / 4);
  EXPECT_FLOAT_EQ(six->DrawnLabels()[1]->worldBoundingBox().midX(), 112.f / 2);
  EXPECT_FLOAT_EQ(six->DrawnLabels()[0]->worldBoundingBox().midY(), 2 * 112.f / 3);
  // Digit 4 is the first on the second line, a third of the cell up from the bottom, while digits
  // 1 to 3 sit at two thirds.
  EXPECT_FLOAT_EQ(six->DrawnLabels()[3]->worldBoundingBox().midY(), 112.f / 3);

  CDiditLayout* four = CreateCellWidget(4);
  EXPECT_EQ(four->size(), g_sizeG4Digit);
  four->Show(Make(kPlayerCell, {2, 3}, kShowNotes));
  // Only two notes share a line here, at one and two thirds of the 169 wide cell. Digit 2 is
  // second on the upper line, and digit 3 starts the lower one.
  EXPECT_FLOAT_EQ(four->DrawnLabels()[0]->worldBoundingBox().midX(), 2 * 169.f / 3);
  EXPECT_FLOAT_EQ(four->DrawnLabels()[1]->worldBoundingBox().midY(), 169.f / 3);
  four->Show(Make(kGivenCell, {2}));
  EXPECT_EQ(four->DrawnLabels()[0]->picture(), "Main/g4/OriginNumbers/OriginNum.png");
  EXPECT_EQ(four->DrawnLabels()[0]->itemWidth(), 68);
  EXPECT_EQ(four->BackgroundPicture(), "Main/g4/InitGrid.png");
}

// With the anchor at (0, 0) the position is the lower left corner of the mark. Its place is given
// for each board size and not computed from the cell size.
TEST_F(BoardWidgets, FlagMarkOfTheBoardSizeAtItsCorner) {
  struct Case {
    int n;
    const char* picture;
    stage::Vec2 corner;
  };
  const Case cases[] = {{9, "Main/Flag9.png", {53, 54}},
                        {6, "Main/Flag6.png", {84, 79}},
                        {4, "Main/Flag4.png", {137, 132}}};
  for (const Case& c : cases) {
    CDiditLayout* cell = CreateCellWidget(c.n);
    Cell model = Make(kPlayerCell, {1});
    model.flag = 1;
    cell->Show(model);
    // The cast gives null both when no child has that name and when the child is no sprite, so the
    // assertion covers both before the pointer is used.
    auto* flag = dynamic_cast<stage::Sprite*>(cell->childByName("Flag"));
    ASSERT_NE(flag, nullptr) << c.n;
    EXPECT_EQ(flag->picture(), c.picture);
    EXPECT_EQ(flag->position(), c.corner);
    EXPECT_EQ(flag->anchor(), stage::Vec2(0, 0));
    model.flag = 0;
    cell->Show(model);
    // Clearing the flag removes the child itself; it is not merely hidden.
    EXPECT_EQ(cell->childByName("Flag"), nullptr);
  }
}

// Arguments are board size, column, row. An origin is the border of 4, plus the cells before it,
// plus 2 for each thin line and 4 for each box line. Column 8 of a 9 x 9 board has six thin and
// two box lines before it: 4 + 8 * 74 + 12 + 8 = 616.
TEST_F(BoardWidgets, CellsSitBetweenTheGridLines) {
  EXPECT_EQ(CellOriginOf(9, 0, 0), stage::Vec2(4, 4));
  EXPECT_EQ(CellOriginOf(9, 1, 0), stage::Vec2(80, 4));
  EXPECT_EQ(CellOriginOf(9, 3, 0), stage::Vec2(234, 4));  // after a box line of 4
  EXPECT_EQ(CellOriginOf(9, 8, 8), stage::Vec2(616, 616));
  EXPECT_EQ(CellOriginOf(9, 8, 8).x + 74 + 4, 694) << "the last cell ends at the border";
  // 6x6: boxes three wide and two high.
  EXPECT_EQ(CellOriginOf(6, 3, 0), stage::Vec2(348, 4));
  EXPECT_EQ(CellOriginOf(6, 0, 2), stage::Vec2(4, 234));
  // The 6 x 6 grid isn't square: five columns cross one box line and four thin ones, 12 in all,
  // whereas five rows cross two box lines and three thin ones, 14 in all. Hence 692 across and 694
  // up.
  EXPECT_EQ(CellOriginOf(6, 5, 5).x + 112 + 4, 692);
  EXPECT_EQ(CellOriginOf(6, 5, 5).y + 112 + 4, 694);
  EXPECT_EQ(CellOriginOf(4, 2, 2), stage::Vec2(348, 348));
  EXPECT_EQ(CellOriginOf(4, 3, 3).x + 169 + 4, 692);
  // The argument here is an index for the kind of board, not its size: 3 selects a 9 x 9 picture
  // and 1 the 6 x 6 one.
  EXPECT_EQ(GridPictureOf(3), "Main/Grid9_X.png");
  EXPECT_EQ(GridPictureOf(1), "Main/Grid6.png");
}

// The description is compared as one exact string, so the order and spelling of its fields are
// fixed. Digits are joined by commas, the kind and mode appear as words, and the name comes from
// the position given to SetPos.
TEST_F(BoardWidgets, CellNameAndDescriptionTellTheState) {
  CDiditLayout* cell = CDiditLayout::create();
  cell->SetPos(3, 7);
  Cell model = Make(kPlayerCell, {2, 6}, kShowNotes, 1);
  model.flag = 1;
  cell->Show(model);
  EXPECT_EQ(cell->name(), "cell_3_7");
  stage::NodeDescription d;
  cell->describe(d);
  EXPECT_EQ(d.kind, "SudokuCell");
  EXPECT_EQ(d.text, "kind=player digits=2,6 show=notes error=0 flag=1 highlight=1");
}

// Minutes and seconds are padded to two digits but hours are not, and the hour form begins at
// exactly 3600. So 3661 = 3600 + 60 + 1 reads 1:01:01, and negative times show as zero. The
// widget's description must match FormatClock for a newly made clock.
TEST_F(BoardWidgets, ClockShowsMinutesAndSecondsThenHours) {
  struct Case {
    int seconds;
    const char* text;
  };
  const Case cases[] = {{0, "00:00"}, {9, "00:09"},   {61, "01:01"},     {600, "10:00"},
                        {3599, "59:59"}, {3600, "1:00:00"}, {3661, "1:01:01"}, {36000, "10:00:00"},
                        {-5, "00:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatClock(c.seconds), c.text);
    CHmsLayout* clock = CHmsLayout::create(c.seconds, "Main/TickNumbers.png", 19, 29, "Main/TickColon.png");
    stage::NodeDescription d;
    clock->describe(d);
    EXPECT_EQ(d.text, c.text);
  }
  CHmsLayout* clock = CHmsLayout::create(3599, "Main/TickNumbers.png", 19, 29, "Main/TickColon.png");
  // The width follows the form shown: 4.6 digit widths of 19 without hours, about 87.4, and 6.6
  // with them, about 125.4. SetUseTm has to resize the clock as it crosses the hour.
  EXPECT_FLOAT_EQ(clock->size().width, 19 * 4.6f);
  EXPECT_FALSE(clock->ShowsHours());
  clock->SetUseTm(3600);
  EXPECT_TRUE(clock->ShowsHours());
  EXPECT_FLOAT_EQ(clock->size().width, 19 * 6.6f);
  // Once it has shown hours it keeps the long form.
  clock->SetUseTm(5);
  stage::NodeDescription d;
  clock->describe(d);
  EXPECT_EQ(d.text, "0:00:05");
}

}  // namespace
}  // namespace shudu
