#pragma once
// The board of one Sudoku game: N x N cells indexed [x][y] (x to the right, y upward), the
// answer, the selected cell and the board-wide undo step. It holds every rule the game layer
// applies to a tap, a digit, a note, a clear, a flag, an undo or a hint; the screens only draw the
// cells and dispatch. Regions always come from the region number of each cell, so boxes of any
// shape work. The X and P boards add their own conditions to the solved test only.
#include <array>
#include <optional>
#include <vector>

#include "games/sudoku/rules/cell.h"
#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/save_data.h"
#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {

struct CellPos {
  int x = 0;
  int y = 0;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

// The lines a digit entry completed correctly, in the order region, row, column; each holds the
// cells to play the check animation on (empty when that line is not complete).
struct CompletedLines {
  std::vector<CellPos> region;
  std::vector<CellPos> row;
  std::vector<CellPos> column;
  bool any() const { return !region.empty() || !row.empty() || !column.empty(); }
};

// What a digit button press did.
enum class DigitOutcome {
  kNoSelection,    // nothing happened
  kIgnored,        // digit out of range, or a given in note mode: only highlights changed
  kCannotChange,   // a hint cell: show the can't-change picture for 2 s
  kChanged,        // the board changed: refresh the buttons and save
};

struct DigitResult {
  DigitOutcome outcome = DigitOutcome::kNoSelection;
  CompletedLines completed;  // only after an entry into a player cell
};

enum class DigitButtonLook { kInit, kSelected, kLight };

class Board {
 public:
  // An empty board of the mode: every cell an empty player cell in the box regions.
  explicit Board(int mode);

  // A numbered level or a generated puzzle: value 0 becomes an empty player cell, any other value
  // a given holding that digit. Nothing when the cells are not a whole board of the mode.
  static std::optional<Board> FromLevel(int mode, const HurdleList& level);
  // A saved game. Nothing when the records of the board's cells are damaged (a cell outside the
  // board or missing, a kind or region out of range, a digit outside 1..N). The 4x4 and 6x6
  // boards restore a same-digit highlight as a selected one.
  static std::optional<Board> FromSave(int mode, const ShuDuData_V1& data);
  // The saved form: one record per cell in x-major order, the rest zero.
  ShuDuData_V1 ToSave() const;

  int mode() const { return mode_; }
  int size() const { return n_; }
  Cell& at(int x, int y) { return cells_[x * n_ + y]; }
  const Cell& at(int x, int y) const { return cells_[x * n_ + y]; }
  Cell& at(CellPos p) { return at(p.x, p.y); }
  const Cell& at(CellPos p) const { return at(p.x, p.y); }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < n_ && y < n_; }

  // The answer cells (may be empty: hints and lit digits then find nothing).
  void SetAnswer(HurdleList answer) { answer_ = std::move(answer); }
  const HurdleList& answer() const { return answer_; }
  // The answer entry at (x, y), or null.
  const HurdleInfo* AnswerAt(int x, int y) const;
  // Every given and hint cell holds the answer's digit where the answer has one; false means the
  // answer belongs to another puzzle.
  bool AnswerFitsFixedCells() const;

  // ---- selection -------------------------------------------------------------------------
  std::optional<CellPos> selected() const { return selected_; }
  void ClearSelection() { selected_.reset(); }
  // A touch that began inside the cell: selects it, sets every highlight, refreshes the conflict
  // marks (checkErr: the conflict option). Returns whether the row and column bars are shown
  // (hidden for a given). A position outside the board changes nothing and returns false.
  bool Select(int x, int y, bool checkErr);
  // Highlight 1 on (x, y), 2 on every other cell showing exactly `digit` large, 0 elsewhere.
  void HighlightSameDigit(CellPos cell, int digit);
  void ClearHighlights();

  // ---- conflict marks --------------------------------------------------------------------
  // Marks (flag 1) or unmarks (flag 0) the cells of the same column, row and region that repeat
  // the cell's digit; with flag 1 the cell itself is marked when any was found. Does nothing for
  // an empty cell or one showing notes. Returns whether a conflict was found.
  bool CheckErr(CellPos cell, int flag);
  // all: removes every error mark; otherwise only when the cell holds a digit.
  void SetErr0(CellPos cell, bool all);
  // After a digit entry or a touch: with the option off every mark goes; otherwise the marks are
  // removed (when the cell holds a digit) and the cell's conflicts marked.
  void RefreshConflicts(CellPos cell, bool checkErr);

  // ---- completion, lit digits and the solved test ----------------------------------------
  // The line is complete: the cell and every cell of the line show one large digit, and each
  // matches the answer where the answer has an entry for it (same x, y and region).
  bool IsRowRight(CellPos cell) const;
  bool IsColRight(CellPos cell) const;
  bool IsGongRight(CellPos cell) const;
  CompletedLines CheckCompletion(CellPos cell) const;
  // Exactly N cells hold `digit` as their only digit and each matches the answer at its place.
  bool IsValueRight(int digit) const;
  // The look of digit buttons 1..N (index 0 unused): held by the selected cell, lit when complete.
  std::array<DigitButtonLook, kMaxSize + 1> DigitButtons() const;
  // Hint, flag and clear act only on a selected player cell; their buttons are disabled otherwise.
  bool ToolsEnabled() const;

  // Every cell holds one digit, none shows notes, and every row, column and region holds 1..N;
  // X boards also need both diagonals, P boards the main diagonal and both windows. The answer is
  // not used: any valid solution counts.
  bool IsSuccess() const;
  bool IsBaseSolved() const;
  bool IsXRight() const;
  bool IsPRight() const;

  // ---- the game buttons ------------------------------------------------------------------
  // A digit button 1..N in the given write status; pushes a history step when the board changed.
  DigitResult PressDigit(int digit, int writeStatus, bool checkErr);
  // The clear button: removes the marks of the cell's conflicts, its flag and its digits (givens
  // and hint cells keep theirs) and pushes a step. False when no player cell is selected.
  bool PressClear(bool checkErr);
  // The flag button: toggles the flag of the selected player cell; flags are not undone.
  bool ToggleFlag();
  // Undo and redo of the whole board; givens and hint cells are never changed.
  void BackStep();
  void NextStep();
  // Reveals the answer digit in the selected player cell, which becomes a hint cell for good.
  // No history step. False when there is no selected player cell or no answer entry for it.
  bool ApplyHint();
  // Restarts the board: highlights, marks, flags, player entries and hints cleared (hint cells
  // become empty player cells), history emptied and the first step pushed, selection forgotten.
  void Replay();

  // ---- history ---------------------------------------------------------------------------
  // Records the current state of every cell as the next step (after every change, and once when
  // the board is set up). Each cell keeps how it was shown, so undo and redo bring back notes as
  // notes and large digits as large digits, whatever was being entered at the time.
  void PushStep();
  void ClearSteps();
  int step() const { return step_; }
  int history_length() const;

 private:
  template <typename Pred>
  std::vector<CellPos> CellsWhere(Pred pred) const;
  bool LineRight(CellPos cell, const std::vector<CellPos>& line) const;
  std::vector<CellPos> RowOf(CellPos cell) const;
  std::vector<CellPos> ColumnOf(CellPos cell) const;
  std::vector<CellPos> RegionOf(CellPos cell) const;
  bool HoldsAll(const std::vector<CellPos>& cells) const;

  int mode_;
  int n_;
  std::vector<Cell> cells_;
  HurdleList answer_;
  std::optional<CellPos> selected_;
  int step_ = -1;
};

}  // namespace shudu
