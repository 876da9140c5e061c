#pragma once
// One square of the board on screen. The cell's state lives in the rules' model
// (games/sudoku/rules/cell.h); the widget draws it: the background for the kind and highlight,
// the digits large or as small notes from the digit strips of its board size, and the flag mark.
// The 6x6 and 4x4 boards use their own picture sets, digit sizes and note layouts.
//
// For the driver's tree dump a cell is named "cell_<x>_<y>" and describes itself as
//   kind=<given|player|hint> digits=<d,d,...> show=<large|notes> error=<0|1> flag=<0|1>
//   highlight=<0|1|2>
// with its background picture as the picture.
#include <string>
#include <vector>

#include "games/sudoku/rules/cell.h"
#include "stage/char_map_label.h"
#include "stage/node.h"
#include "stage/sprite.h"

namespace shudu {

class CDiditLayout : public stage::Node {
 public:
  static CDiditLayout* create();
  bool init() override;

  // Board position, used for the name and by the game layer's touch handler.
  void SetPos(int x, int y);
  int GetX() const { return x_; }
  int GetY() const { return y_; }

  // Draws the model (what changed since the last call is redrawn).
  void Show(const Cell& model);
  const Cell& Model() const { return model_; }

  // Board size of this widget's picture set (9, 6 or 4).
  virtual int BoardSize() const { return 9; }
  // The centre of the small note of a digit, from the cell's lower-left corner.
  virtual stage::Vec2 CalcPosBy(int digit) const;
  // Redraws the digits in a show mode (0 large, otherwise notes), then the background.
  virtual void UpdateShowBy(int showMode);
  // Redraws the background for the kind and highlight.
  virtual void UpdateBgBy();

  // The pictures in use, for tests of the look.
  std::string BackgroundPicture() const;
  std::string LargeDigitStrip() const;
  std::string NoteDigitStrip() const;
  const std::vector<stage::CharMapLabel*>& DrawnLabels() const { return labels_; }

  void describe(stage::NodeDescription& out) const override;

 protected:
  // The folder of the picture set ("Main/g9/").
  virtual std::string PictureFolder() const { return "Main/g9/"; }
  virtual stage::Size LargeCharSize() const { return stage::Size(30, 43); }
  virtual stage::Size NoteCharSize() const { return stage::Size(15, 21); }
  // Lower-left corner of the flag mark inside the cell.
  virtual stage::Vec2 FlagOrigin() const { return stage::Vec2(53, 54); }

 private:
  void UpdateFlag();
  Cell model_;
  bool drawn_ = false;
  int x_ = 0;
  int y_ = 0;
  stage::Sprite* background_ = nullptr;
  std::string backgroundPicture_;
  std::vector<stage::CharMapLabel*> labels_;
};

class CGong6DiditLayout : public CDiditLayout {
 public:
  static CGong6DiditLayout* create();
  int BoardSize() const override { return 6; }
  stage::Vec2 CalcPosBy(int digit) const override;
  void UpdateShowBy(int showMode) override { CDiditLayout::UpdateShowBy(showMode); }
  void UpdateBgBy() override { CDiditLayout::UpdateBgBy(); }

 protected:
  std::string PictureFolder() const override { return "Main/g6/"; }
  stage::Size LargeCharSize() const override { return stage::Size(45, 66); }
  stage::Size NoteCharSize() const override { return stage::Size(22, 32); }
  stage::Vec2 FlagOrigin() const override { return stage::Vec2(84, 79); }
};

class CGong4DiditLayout : public CDiditLayout {
 public:
  static CGong4DiditLayout* create();
  int BoardSize() const override { return 4; }
  stage::Vec2 CalcPosBy(int digit) const override;
  void UpdateShowBy(int showMode) override { CDiditLayout::UpdateShowBy(showMode); }
  void UpdateBgBy() override { CDiditLayout::UpdateBgBy(); }

 protected:
  std::string PictureFolder() const override { return "Main/g4/"; }
  stage::Size LargeCharSize() const override { return stage::Size(68, 98); }
  stage::Size NoteCharSize() const override { return stage::Size(34, 49); }
  stage::Vec2 FlagOrigin() const override { return stage::Vec2(137, 132); }
};

// The widget of a board size.
CDiditLayout* CreateCellWidget(int n);
// "cell_<x>_<y>".
std::string CellNodeName(int x, int y);

}  // namespace shudu
