/*
 * Applies the rules of one board: taps and digit presses become cell changes, from which
 * highlights, conflict marks and finished lines are worked out. Select fixes the cell that
 * PressDigit, PressClear, ToggleFlag and ApplyHint then act on. Hints, lit digits and line
 * completion consult the answer, while the solved test looks at the cells alone. Each cell stores
 * its own history and step_ is the shared index into it, so steps must be pushed, restored and
 * cleared on all cells together.
 */
#include "games/sudoku/rules/board.h"

#include <algorithm>

namespace shudu {

namespace {
constexpr int kDigitBits = (1 << (kMaxSize + 1)) - 2;  // digits 1..9
// Bit d stands for digit d and bit 0 stays clear: n = 4 gives 32 - 2 = 30, which is bits 1 to 4.
int AllDigits(int n) { return ((1 << (n + 1)) - 2) & kDigitBits; }
}  // namespace

Board::Board(int mode) : mode_(mode), n_(BoardSizeOf(mode)) {
  // A mode without a board size falls back to a plain 9 x 9 board. FromLevel and FromSave refuse
  // such a mode before constructing.
  if (n_ == 0) {
    mode_ = kMode9;
    n_ = 9;
  }
  cells_.resize(n_ * n_);
  for (int x = 0; x < n_; ++x) {
    for (int y = 0; y < n_; ++y) {
      Cell& c = at(x, y);
      c.kind = kPlayerCell;
      c.region = BoxRegionOf(n_, x, y);
    }
  }
}

std::optional<Board> Board::FromLevel(int mode, const HurdleList& level) {
  const int n = BoardSizeOf(mode);
  // Checked before the loop because the x and y of each entry index the cells directly.
  if (n == 0 || !IsUsableLevel(level, n)) return std::nullopt;
  Board board(mode);
  for (const auto& info : level) {
    Cell& c = board.at(info.x, info.y);
    c = Cell();
    c.region = info.region;
    c.kind = info.value == 0 ? kPlayerCell : kGivenCell;
    c.AddValue(info.value, kShowLarge);
  }
  return board;
}

std::optional<Board> Board::FromSave(int mode, const ShuDuData_V1& data) {
  const int n = BoardSizeOf(mode);
  if (n == 0) return std::nullopt;
  Board board(mode);
  // With exactly n * n records, all inside the board and none repeated, every cell must be
  // covered, so no separate test for missing cells is needed.
  std::vector<bool> seen(n * n, false);
  for (int k = 0; k < n * n; ++k) {
    const ShuDuCellRecord& r = data.cells[k];
    // Inside has to come first: it keeps the index into seen within range.
    if (!board.Inside(r.x, r.y) || seen[r.x * n + r.y]) return std::nullopt;
    if (r.kind < kGivenCell || r.kind > kHintCell || r.region < 0 || r.region >= n)
      return std::nullopt;
    seen[r.x * n + r.y] = true;
    Cell& c = board.at(r.x, r.y);
    c = Cell();
    c.bgColor = r.bgColor;
    c.kind = r.kind;
    c.region = r.region;
    c.flag = r.flag;
    const bool small = n != 9;
    // An unknown highlight is dropped instead of refusing the save, since the next Select sets
    // every highlight again.
    c.highlight = r.highlight == kSameDigitHighlight && small ? kSelectedHighlight
                  : r.highlight >= kNoHighlight && r.highlight <= kSameDigitHighlight
                      ? r.highlight
                      : kNoHighlight;
    const int show = r.showMode == kShowLarge ? kShowLarge : kShowNotes;
    // Zero marks an unused slot. The kind is already set at this point, so a given or hint cell
    // keeps only the first digit it is offered.
    for (int32_t v : r.values) {
      if (v == 0) continue;
      if (v < 0 || v > n) return std::nullopt;
      c.AddValue(v, show);
    }
    // An empty cell gets no AddValue call, so its show mode has to be set here.
    c.showMode = c.kind == kPlayerCell ? show : kShowLarge;
  }
  return board;
}

// History, error marks and the selection are not written. A board read back starts with step_ at
// -1 and needs one PushStep before undo can return to the restored state.
ShuDuData_V1 Board::ToSave() const {
  ShuDuData_V1 data;
  for (int x = 0; x < n_; ++x) {
    for (int y = 0; y < n_; ++y) {
      const Cell& c = at(x, y);
      ShuDuCellRecord& r = data.cells[x * n_ + y];
      r.x = x;
      r.y = y;
      r.bgColor = c.bgColor;
      r.highlight = c.highlight;
      r.kind = c.kind;
      r.region = c.region;
      const auto& digits = c.digits();
      for (size_t i = 0; i < digits.size() && i < static_cast<size_t>(kValueSlots); ++i)
        r.values[i] = digits[i];
      r.flag = c.flag;
      r.showMode = c.showMode;
    }
  }
  return data;
}

const HurdleInfo* Board::AnswerAt(int x, int y) const {
  for (const auto& a : answer_)
    if (a.x == x && a.y == y) return &a;
  return nullptr;
}

// A cell without an answer entry passes, so an empty answer fits every board.
bool Board::AnswerFitsFixedCells() const {
  for (int x = 0; x < n_; ++x)
    for (int y = 0; y < n_; ++y) {
      const Cell& c = at(x, y);
      if (c.kind == kPlayerCell || c.empty()) continue;
      const HurdleInfo* a = AnswerAt(x, y);
      if (a && a->value != c.FirstDigit()) return false;
    }
  return true;
}

// ---- selection ------------------------------------------------------------------------------

bool Board::Select(int x, int y, bool checkErr) {
  if (!Inside(x, y)) return false;
  const CellPos pos{x, y};
  selected_ = pos;
  const Cell& c = at(pos);
  // Fixed cells and a single large digit light up their equals across the board. A cell with notes
  // is highlighted alone, and an empty one gets no highlight.
  if (c.kind != kPlayerCell || c.ShowsOneLargeDigit()) {
    HighlightSameDigit(pos, c.FirstDigit());
  } else {
    ClearHighlights();
    if (!c.empty()) at(pos).SetSelect(kSelectedHighlight);
  }
  RefreshConflicts(pos, checkErr);
  return c.kind != kGivenCell;
}

// Writes the highlight of every cell, so no ClearHighlights is needed beforehand. A digit of 0 or
// less matches nothing and leaves only the cell itself highlighted.
void Board::HighlightSameDigit(CellPos cell, int digit) {
  for (int x = 0; x < n_; ++x) {
    for (int y = 0; y < n_; ++y) {
      Cell& c = at(x, y);
      if (CellPos{x, y} == cell) {
        c.SetSelect(kSelectedHighlight);
      } else if (digit > 0 && c.ShowsOneLargeDigit() && c.FirstDigit() == digit) {
        c.SetSelect(kSameDigitHighlight);
      } else {
        c.SetSelect(kNoHighlight);
      }
    }
  }
}

void Board::ClearHighlights() {
  for (auto& c : cells_) c.SetSelect(kNoHighlight);
}

// ---- conflict marks -------------------------------------------------------------------------

bool Board::CheckErr(CellPos cell, int flag) {
  const Cell& self = at(cell);
  if (self.empty() || self.ShowsNotes()) return false;
  const int d = self.FirstDigit();
  // A fixed cell counts by its digit alone, but a player cell must show one large digit, so a note
  // never counts as a repeat.
  auto repeats = [&](const Cell& other) {
    if (other.kind == kGivenCell || other.kind == kHintCell)
      return !other.empty() && other.FirstDigit() == d;
    return other.ShowsOneLargeDigit() && other.FirstDigit() == d;
  };
  bool found = false;
  auto mark = [&](const std::vector<CellPos>& line) {
    for (const CellPos& p : line) {
      // The cell lies in all three of its own lines and would otherwise conflict with itself.
      if (p == cell) continue;
      Cell& other = at(p);
      if (repeats(other)) {
        other.SetErr(flag);
        found = true;
      }
    }
  };
  mark(ColumnOf(cell));
  mark(RowOf(cell));
  mark(RegionOf(cell));
  // With flag 0 the cell's own mark stays, which is why PressClear resets it separately.
  if (flag == 1 && found) at(cell).SetErr(1);
  return found;
}

// The cell only decides whether anything happens; the wipe covers the whole board, not just that
// cell's lines.
void Board::SetErr0(CellPos cell, bool all) {
  if (!all && at(cell).empty()) return;
  for (auto& c : cells_) c.SetErr(0);
}

void Board::RefreshConflicts(CellPos cell, bool checkErr) {
  if (!checkErr) {
    SetErr0(cell, true);
    return;
  }
  // Old marks go first because CheckErr with flag 1 only adds. For an empty cell both calls return
  // early, so touching one leaves the marks of an earlier conflict in view.
  SetErr0(cell, false);
  CheckErr(cell, 1);
}

// ---- lines ----------------------------------------------------------------------------------

template <typename Pred>
std::vector<CellPos> Board::CellsWhere(Pred pred) const {
  std::vector<CellPos> out;
  for (int x = 0; x < n_; ++x)
    for (int y = 0; y < n_; ++y)
      if (pred(x, y)) out.push_back({x, y});
  return out;
}

std::vector<CellPos> Board::RowOf(CellPos cell) const {
  return CellsWhere([&](int, int y) { return y == cell.y; });
}

std::vector<CellPos> Board::ColumnOf(CellPos cell) const {
  return CellsWhere([&](int x, int) { return x == cell.x; });
}

std::vector<CellPos> Board::RegionOf(CellPos cell) const {
  // Cells are gathered by region number, not by position, which is what lets irregular regions
  // work.
  const int region = at(cell).region;
  return CellsWhere([&](int x, int y) { return at(x, y).region == region; });
}

bool Board::LineRight(CellPos cell, const std::vector<CellPos>& line) const {
  if (!at(cell).ShowsOneLargeDigit()) return false;
  for (const CellPos& p : line) {
    const Cell& c = at(p);
    if (!c.ShowsOneLargeDigit()) return false;
    for (const auto& a : answer_) {
      // An entry with another region number is passed over as if absent. A cell without a matching
      // entry is judged by its look alone, so with an empty answer any line of single large digits
      // counts as complete.
      if (a.x == p.x && a.y == p.y && a.region == c.region) {
        if (a.value != c.FirstDigit()) return false;
        break;
      }
    }
  }
  return true;
}

bool Board::IsRowRight(CellPos cell) const { return LineRight(cell, RowOf(cell)); }
bool Board::IsColRight(CellPos cell) const { return LineRight(cell, ColumnOf(cell)); }
bool Board::IsGongRight(CellPos cell) const { return LineRight(cell, RegionOf(cell)); }

CompletedLines Board::CheckCompletion(CellPos cell) const {
  CompletedLines lines;
  if (IsGongRight(cell)) lines.region = RegionOf(cell);
  if (IsRowRight(cell)) lines.row = RowOf(cell);
  if (IsColRight(cell)) lines.column = ColumnOf(cell);
  return lines;
}

// One misplaced copy is enough to fail. Cells are judged by how many digits they hold, not by how
// these are shown, so a lone note counts too. With an empty answer no digit passes.
bool Board::IsValueRight(int digit) const {
  int count = 0;
  for (int x = 0; x < n_; ++x) {
    for (int y = 0; y < n_; ++y) {
      const Cell& c = at(x, y);
      if (c.digits().size() != 1 || c.FirstDigit() != digit) continue;
      const HurdleInfo* a = AnswerAt(x, y);
      if (!a || a->value != digit) return false;
      ++count;
    }
  }
  return count == n_;
}

std::array<DigitButtonLook, kMaxSize + 1> Board::DigitButtons() const {
  std::array<DigitButtonLook, kMaxSize + 1> looks;
  looks.fill(DigitButtonLook::kInit);
  if (selected_) {
    for (int d : at(*selected_).digits())
      if (d >= 1 && d <= n_) looks[d] = DigitButtonLook::kSelected;
  }
  // Runs after the selection loop so that a completed digit shows as lit even when the selected
  // cell holds it.
  for (int d = 1; d <= n_; ++d)
    if (IsValueRight(d)) looks[d] = DigitButtonLook::kLight;
  return looks;
}

bool Board::ToolsEnabled() const { return selected_ && at(*selected_).kind == kPlayerCell; }

// ---- solved test ----------------------------------------------------------------------------

bool Board::HoldsAll(const std::vector<CellPos>& cells) const {
  int seen = 0;
  for (const CellPos& p : cells) {
    const Cell& c = at(p);
    if (c.digits().size() != 1) return false;
    const int d = c.FirstDigit();
    if (d >= 1 && d <= n_) seen |= 1 << d;
  }
  return seen == AllDigits(n_);
}

bool Board::IsBaseSolved() const {
  // Notes are ruled out here because HoldsAll would accept a lone note as a digit.
  for (const auto& c : cells_)
    if (c.digits().size() != 1 || c.ShowsNotes()) return false;
  for (int i = 0; i < n_; ++i) {
    // RowOf uses only y and ColumnOf only x, so the zeros are mere fillers.
    if (!HoldsAll(RowOf({0, i})) || !HoldsAll(ColumnOf({i, 0}))) return false;
  }
  std::vector<bool> regionDone(n_, false);
  for (int x = 0; x < n_; ++x) {
    for (int y = 0; y < n_; ++y) {
      const int r = at(x, y).region;
      // A region is checked once, at its first cell. A number outside 0..N-1 cannot index the
      // table, so such a region is checked again at each of its cells.
      if (r >= 0 && r < n_ && regionDone[r]) continue;
      if (!HoldsAll(RegionOf({x, y}))) return false;
      if (r >= 0 && r < n_) regionDone[r] = true;
    }
  }
  return true;
}

bool Board::IsXRight() const {
  if (n_ != 9) return false;
  std::vector<CellPos> main, anti;
  // As y grows upward, main runs from bottom left to top right and anti from top left to bottom
  // right.
  for (int i = 0; i < 9; ++i) {
    main.push_back({i, i});
    anti.push_back({i, 8 - i});
  }
  return HoldsAll(main) && HoldsAll(anti);
}

bool Board::IsPRight() const {
  if (n_ != 9) return false;
  std::vector<CellPos> main, windowA, windowB;
  for (int i = 0; i < 9; ++i) main.push_back({i, i});
  // Window A lies above the main diagonal towards the top left, window B below it towards the
  // bottom right. Each has nine cells, as HoldsAll needs for 1..9.
  for (int x = 1; x <= 3; ++x)
    for (int y = 5; y <= 7; ++y) windowA.push_back({x, y});
  for (int x = 5; x <= 7; ++x)
    for (int y = 1; y <= 3; ++y) windowB.push_back({x, y});
  return HoldsAll(main) && HoldsAll(windowA) && HoldsAll(windowB);
}

bool Board::IsSuccess() const {
  if (!IsBaseSolved()) return false;
  if (mode_ == kModeX) return IsXRight();
  if (mode_ == kModeP) return IsPRight();
  return true;
}

// ---- game buttons ---------------------------------------------------------------------------

DigitResult Board::PressDigit(int digit, int writeStatus, bool checkErr) {
  DigitResult result;
  if (!selected_) return result;
  const CellPos pos = *selected_;
  Cell& c = at(pos);
  if (digit < 1 || digit > n_) {
    result.outcome = DigitOutcome::kIgnored;
    return result;
  }
  if (writeStatus == kWriteDigits) {
    if (c.kind == kHintCell) {
      result.outcome = DigitOutcome::kCannotChange;
      return result;
    }
    // AddValue keeps the digits already there, so without this clear a 5 entered over a 3 would
    // leave both.
    c.ClearValue(false);
    c.AddValue(digit, kShowLarge);
    HighlightSameDigit(pos, digit);
    RefreshConflicts(pos, checkErr);
  } else {
    ClearHighlights();
    c.SetSelect(kSelectedHighlight);
    if (c.kind == kGivenCell) {
      result.outcome = DigitOutcome::kIgnored;
      return result;
    }
    if (c.kind == kHintCell) {
      result.outcome = DigitOutcome::kCannotChange;
      return result;
    }
    // In note mode a large digit joins the notes. From a large 5, pressing 5 turns it into a note,
    // while pressing 3 gives the notes 3 and 5; pressing 3 again leaves just 5.
    if (c.HasDigit(digit)) {
      if (c.ShowsNotes()) {
        c.DelValue(digit, kShowNotes);
      } else {
        c.ClearValue(false);
        c.AddValue(digit, kShowNotes);
      }
    } else {
      c.AddValue(digit, kShowNotes);
    }
    // A cell with notes has no conflicts of its own, and marks elsewhere on the board go as well,
    // whatever the conflict option says.
    SetErr0(pos, true);
  }
  PushStep();
  result.outcome = DigitOutcome::kChanged;
  if (c.kind == kPlayerCell) result.completed = CheckCompletion(pos);
  return result;
}

bool Board::PressClear(bool checkErr) {
  if (!ToolsEnabled()) return false;
  const CellPos pos = *selected_;
  Cell& c = at(pos);
  if (checkErr) {
    // Must run before the digits are cleared: CheckErr reads the cell's digit to find the marks to
    // remove, and does nothing on an empty cell.
    CheckErr(pos, 0);
    c.SetErr(0);
  } else {
    SetErr0(pos, true);
  }
  c.SetHelpTag(0);
  c.ClearValue(false);
  PushStep();
  return true;
}

bool Board::ToggleFlag() {
  if (!ToolsEnabled()) return false;
  Cell& c = at(*selected_);
  c.SetHelpTag(c.flag ? 0 : 1);
  return true;
}

// Cells load the step before step_ moves. At step 0 they are asked for -1 and refuse, and step_
// stays. Later steps remain stored for NextStep until the next PushStep cuts them off.
void Board::BackStep() {
  for (auto& c : cells_) c.RestoreStep(step_ - 1);
  if (step_ > 0) --step_;
}

void Board::NextStep() {
  for (auto& c : cells_) c.RestoreStep(step_ + 1);
  // The same limit as in RestoreStep: with three steps stored and step_ at 2, the cells refuse
  // index 3 and step_ stays at 2.
  if (step_ < history_length() - 1) ++step_;
}

bool Board::ApplyHint() {
  if (!ToolsEnabled()) return false;
  const HurdleInfo* a = AnswerAt(selected_->x, selected_->y);
  if (!a || a->value < 1 || a->value > n_) return false;
  Cell& c = at(*selected_);
  // The order matters: once the cell is a hint cell, an unforced ClearValue is refused, and
  // AddValue takes a digit only if the cell is empty.
  c.ClearValue(false);
  c.kind = kHintCell;
  c.AddValue(a->value, kShowLarge);
  return true;
}

void Board::Replay() {
  selected_.reset();
  // Goes together with the ClearStep calls below, so that the final PushStep stores the emptied
  // board as step 0.
  step_ = -1;
  for (auto& c : cells_) {
    c.SetSelect(kNoHighlight);
    c.SetErr(0);
    // Forcing the clear is what turns hint cells back into player cells.
    c.ClearValue(true);
    c.ClearStep();
    c.SetHelpTag(0);
  }
  PushStep();
}

// ---- history --------------------------------------------------------------------------------

void Board::PushStep() {
  // All cells get the old step_, which tells them where to cut their redo steps; only then does it
  // advance to the new one.
  for (auto& c : cells_) c.PushStep(step_);
  ++step_;
}

void Board::ClearSteps() {
  for (auto& c : cells_) c.ClearStep();
  step_ = -1;
}

// The first cell can speak for all, because every push and clear covers the whole board.
int Board::history_length() const { return cells_.empty() ? 0 : cells_.front().history_length(); }

}  // namespace shudu
