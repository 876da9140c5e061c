#pragma once
// One square of the board: its kind, its digit set and how the digits are shown, the flag and
// error marks, the highlight, and its own undo history. The board widget draws a cell from these
// fields alone; every change goes through the operations below.
#include <cstdint>
#include <vector>

namespace shudu {

enum CellKind : int32_t { kGivenCell = 0, kPlayerCell = 1, kHintCell = 2 };
enum CellHighlight : int32_t { kNoHighlight = 0, kSelectedHighlight = 1, kSameDigitHighlight = 2 };
enum ShowMode : int32_t { kShowLarge = 0, kShowNotes = 1 };
// The layer's write status: digits are entered large or as notes.
enum WriteStatus : int32_t { kWriteDigits = 0, kWriteNotes = 1 };

// What the cell's background shows (by kind, highlight and whether it holds digits).
enum class CellBackground { kNone, kInitGrid, kEditGrid, kSelect1, kSelect2 };
// Which digit strip the large digits are drawn with.
enum class DigitPicture { kOrigin, kEdit, kAnswer, kError };

class Cell {
 public:
  int32_t bgColor = 0;  // stored and saved, no visible effect
  int32_t highlight = kNoHighlight;
  int32_t kind = kGivenCell;
  int32_t region = 0;
  int32_t flag = 0;  // 0 no flag, otherwise the flag mark is shown
  int32_t showMode = kShowLarge;
  int32_t error = 0;

  const std::vector<int>& digits() const { return digits_; }
  bool empty() const { return digits_.empty(); }
  bool HasDigit(int digit) const;
  int FirstDigit() const { return digits_.empty() ? 0 : digits_.front(); }
  // Exactly one digit, drawn large: what every rule of the board counts as "filled".
  bool ShowsOneLargeDigit() const { return showMode == kShowLarge && digits_.size() == 1; }
  bool ShowsNotes() const { return showMode != kShowLarge; }

  // Sets the show mode; a given or hint cell keeps a digit it already holds (an empty one takes
  // the digit) and is always shown large; a player cell adds the digit to its set. 0 and
  // negative digits are never kept.
  void AddValue(int digit, int newShowMode);
  // A given is never cleared; a hint cell only when forced, and then becomes a player cell.
  // Clearing empties the set and shows it large.
  void ClearValue(bool force);
  // Player cells only: removes the digit and shows the rest in newShowMode.
  void DelValue(int digit, int newShowMode);
  void SetSelect(int32_t newHighlight) { highlight = newHighlight; }
  void SetErr(int32_t newError) { error = newError; }
  void SetHelpTag(int32_t newFlag) { flag = newFlag; }

  // Undo history, indexed by the board-wide step index. Push cuts the history after `step` and
  // appends the current digits and how they are shown.
  void PushStep(int step);
  // Restores the entry at `step` (player cells only); false when there is none.
  bool RestoreStep(int step);
  void ClearStep();
  int history_length() const { return static_cast<int>(history_.size()); }

  CellBackground Background() const;
  DigitPicture LargeDigitPicture() const;

 private:
  struct Step {
    std::vector<int> digits;
    int32_t showMode;
  };
  std::vector<int> digits_;  // ascending, no duplicates
  std::vector<Step> history_;
};

// Where the small note of a digit sits in a cell of w by h on a board of size n (its centre,
// from the cell's lower-left corner).
struct NotePosition {
  float x;
  float y;
};
NotePosition CalcPosBy(int n, int digit, float w, float h);

}  // namespace shudu
