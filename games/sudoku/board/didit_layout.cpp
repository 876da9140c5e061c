/*
 * Draws one sudoku cell from a copy of its model and redraws only what a new model changes. Show
 * is the entry: it compares the old and new model, then calls UpdateShowBy for the digits,
 * UpdateBgBy for the background alone, and UpdateFlag for the mark. These read model_, so it has
 * to be set before they run. The widgets for 6x6 and 4x4 boards reuse this drawing and supply
 * their own folder, sizes and positions through the virtual methods.
 */
#include "games/sudoku/board/didit_layout.h"

#include "games/sudoku/board/board_geometry.h"
#include "stage/ref.h"

namespace shudu {

namespace {
// The background can be created after the digits, so the drawing order rests on these values and
// not on the order of adding.
constexpr int kBackgroundZ = 0;
constexpr int kDigitZ = 1;
constexpr int kFlagZ = 2;
constexpr const char* kFlagName = "Flag";

const char* KindName(int kind) {
  switch (kind) {
    case kGivenCell: return "given";
    case kHintCell: return "hint";
    default: return "player";
  }
}

// Highlight and flag are left out on purpose of this test: Show compares them itself, since
// neither needs the digits redrawn.
bool SameLook(const Cell& a, const Cell& b) {
  return a.kind == b.kind && a.showMode == b.showMode && a.error == b.error &&
         a.digits() == b.digits();
}
}  // namespace

std::string CellNodeName(int x, int y) {
  return "cell_" + std::to_string(x) + "_" + std::to_string(y);
}

CDiditLayout* CDiditLayout::create() { return stage::makeAutoreleased<CDiditLayout>(); }
CGong6DiditLayout* CGong6DiditLayout::create() {
  return stage::makeAutoreleased<CGong6DiditLayout>();
}
CGong4DiditLayout* CGong4DiditLayout::create() {
  return stage::makeAutoreleased<CGong4DiditLayout>();
}

CDiditLayout* CreateCellWidget(int n) {
  switch (n) {
    case 4: return CGong4DiditLayout::create();
    case 6: return CGong6DiditLayout::create();
    default: return CDiditLayout::create();
  }
}

bool CDiditLayout::init() {
  if (!Node::init()) return false;
  // init runs after construction, so the board size of the derived widget is known here.
  setSize(CellSizeOf(BoardSize()));
  setAnchor(0, 0);
  return true;
}

void CDiditLayout::SetPos(int x, int y) {
  x_ = x;
  y_ = y;
  setName(CellNodeName(x, y));
}

void CDiditLayout::Show(const Cell& model) {
  const bool first = !drawn_;
  const Cell old = model_;
  model_ = model;
  drawn_ = true;
  // UpdateShowBy ends by updating the background, so a changed highlight needs its own call only
  // when the digits stay.
  if (first || !SameLook(old, model)) {
    UpdateShowBy(model.showMode);
  } else if (old.highlight != model.highlight) {
    UpdateBgBy();
  }
  // Only set or not set matters, so a flag going from one nonzero value to another is not redrawn.
  if (first || (old.flag != 0) != (model.flag != 0)) UpdateFlag();
  changed();
}

stage::Vec2 CDiditLayout::CalcPosBy(int digit) const {
  // The qualifier is needed because the method hides the free function of the same name.
  const NotePosition p = shudu::CalcPosBy(9, digit, size().width, size().height);
  return stage::Vec2(p.x, p.y);
}

stage::Vec2 CGong6DiditLayout::CalcPosBy(int digit) const {
  // The three notes of a line are w/4 apart; they are centred across the cell (from w/3 they
  // would lean to the right and run under the flag).
  const NotePosition p = shudu::CalcPosBy(6, digit, size().width, size().height);
  // For a cell 112 wide this moves each note from a base of 37.33 to one of 28, about 9.33 to the
  // left.
  return stage::Vec2(p.x - size().width / 3 + size().width / 4, p.y);
}

stage::Vec2 CGong4DiditLayout::CalcPosBy(int digit) const {
  const NotePosition p = shudu::CalcPosBy(4, digit, size().width, size().height);
  return stage::Vec2(p.x, p.y);
}

std::string CDiditLayout::LargeDigitStrip() const {
  switch (model_.LargeDigitPicture()) {
    case DigitPicture::kOrigin: return PictureFolder() + "OriginNumbers/OriginNum.png";
    case DigitPicture::kAnswer: return PictureFolder() + "AnswerNumber/AnswerNum.png";
    case DigitPicture::kError: return PictureFolder() + "ErrNumbers/ErrNum.png";
    // Leaves the switch for the edit strip below, which also serves any value without a case.
    case DigitPicture::kEdit: break;
  }
  return PictureFolder() + "EditNumbers/EditNum.png";
}

std::string CDiditLayout::NoteDigitStrip() const { return PictureFolder() + "TipNumbers/TipNum.png"; }

std::string CDiditLayout::BackgroundPicture() const {
  switch (model_.Background()) {
    case CellBackground::kInitGrid: return PictureFolder() + "InitGrid.png";
    case CellBackground::kEditGrid: return PictureFolder() + "EditGrid.png";
    case CellBackground::kSelect1: return PictureFolder() + "Select1.png";
    case CellBackground::kSelect2: return PictureFolder() + "Select2.png";
    case CellBackground::kNone: break;
  }
  // An empty name tells UpdateBgBy to show no background sprite.
  return "";
}

void CDiditLayout::UpdateShowBy(int showMode) {
  // labels_ holds plain pointers to child nodes, so the list is emptied together with their
  // removal. An empty cell then gets no new labels, only its background.
  for (stage::CharMapLabel* label : labels_) label->removeFromParent();
  labels_.clear();
  if (!model_.empty()) {
    const bool large = showMode == kShowLarge;
    const stage::Size glyph = large ? LargeCharSize() : NoteCharSize();
    const std::string strip = large ? LargeDigitStrip() : NoteDigitStrip();
    for (int digit : model_.digits()) {
      auto* label = stage::CharMapLabel::create(std::to_string(digit), strip, int(glyph.width),
                                                int(glyph.height), '0');
      label->setAnchor(0.5f, 0.5f);
      // Large digits all go to the centre of the cell, while each note has a place of its own.
      label->setPosition(large ? stage::Vec2(size().width / 2, size().height / 2)
                               : CalcPosBy(digit));
      addChild(label, kDigitZ);
      labels_.push_back(label);
    }
  }
  UpdateBgBy();
}

void CDiditLayout::UpdateBgBy() {
  const std::string picture = BackgroundPicture();
  // Nothing to do when the picture is the same and a sprite exists exactly if one is wanted. A new
  // cell without a background stops here: both names are empty and there is no sprite.
  if (picture == backgroundPicture_ && (background_ != nullptr) == !picture.empty()) return;
  backgroundPicture_ = picture;
  if (picture.empty()) {
    if (background_) background_->removeFromParent();
    background_ = nullptr;
    return;
  }
  if (!background_) {
    background_ = stage::Sprite::create(picture);
    background_->setAnchor(0, 0);
    background_->setPosition(0, 0);
    addChild(background_, kBackgroundZ);
  } else {
    // The existing sprite is kept and only changes its picture, so its place and order stay as
    // set.
    background_->setPicture(picture);
  }
}

void CDiditLayout::UpdateFlag() {
  stage::Node* flag = childByName(kFlagName);
  if (model_.flag == 0) {
    if (flag) flag->removeFromParent();
    return;
  }
  // The mark is found by its name, so a second call for a flagged cell adds no second sprite.
  if (flag) return;
  auto* sprite = stage::Sprite::create("Main/Flag" + std::to_string(BoardSize()) + ".png");
  sprite->setAnchor(0, 0);
  sprite->setPosition(FlagOrigin());
  addChild(sprite, kFlagZ, kFlagName);
}

void CDiditLayout::describe(stage::NodeDescription& out) const {
  Node::describe(out);
  out.kind = "SudokuCell";
  out.picture = backgroundPicture_;
  std::string digits;
  for (int d : model_.digits()) {
    if (!digits.empty()) digits += ",";
    digits += std::to_string(d);
  }
  // A flagged player cell with notes 1 and 4 and highlight 2 reads "kind=player digits=1,4
  // show=notes error=0 flag=1 highlight=2".
  out.text = std::string("kind=") + KindName(model_.kind) + " digits=" + digits +
             " show=" + (model_.ShowsNotes() ? "notes" : "large") +
             " error=" + std::to_string(model_.error ? 1 : 0) +
             " flag=" + std::to_string(model_.flag ? 1 : 0) +
             " highlight=" + std::to_string(model_.highlight);
}

}  // namespace shudu
