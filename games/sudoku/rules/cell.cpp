/*
 * Keeps one cell's digits sorted and without duplicates, and lets its kind decide what may change
 * them. Givens keep their digit, hint cells give it up only to a forced clear, and player cells
 * accept edits and undo. The digits and show mode are copied into the history at each step; kind,
 * flag and marks are not.
 */
#include "games/sudoku/rules/cell.h"

#include <algorithm>

namespace shudu {

bool Cell::HasDigit(int digit) const {
  return std::binary_search(digits_.begin(), digits_.end(), digit);
}

void Cell::AddValue(int digit, int newShowMode) {
  showMode = newShowMode;
  if (kind == kGivenCell || kind == kHintCell) {
    showMode = kShowLarge;
    if (digits_.empty() && digit > 0) digits_.push_back(digit);
    return;
  }
  // Zero adds nothing, but the show mode has already been set above.
  if (digit <= 0) return;
  auto it = std::lower_bound(digits_.begin(), digits_.end(), digit);
  if (it == digits_.end() || *it != digit) digits_.insert(it, digit);
}

void Cell::ClearValue(bool force) {
  if (kind == kGivenCell) return;
  if (kind == kHintCell) {
    if (!force) return;
    kind = kPlayerCell;
  }
  digits_.clear();
  showMode = kShowLarge;
}

void Cell::DelValue(int digit, int newShowMode) {
  if (kind != kPlayerCell) return;
  auto it = std::lower_bound(digits_.begin(), digits_.end(), digit);
  if (it != digits_.end() && *it == digit) digits_.erase(it);
  showMode = newShowMode;
}

void Cell::PushStep(int step) {
  // Drops the steps after the current one before adding: with five stored and step 2, three are
  // kept and the new one becomes index 3. Step -1 keeps none.
  const size_t keep = step + 1 < 0 ? 0 : static_cast<size_t>(step + 1);
  if (history_.size() > keep) history_.resize(keep);
  history_.push_back(Step{digits_, showMode});
}

bool Cell::RestoreStep(int step) {
  // A hint cell refuses, so undo cannot take a revealed digit away.
  if (kind != kPlayerCell || step < 0 || step >= static_cast<int>(history_.size())) return false;
  digits_ = history_[step].digits;
  showMode = history_[step].showMode;
  return true;
}

void Cell::ClearStep() { history_.clear(); }

CellBackground Cell::Background() const {
  if (highlight == kSameDigitHighlight) return CellBackground::kSelect2;
  const bool shown = kind != kPlayerCell || !digits_.empty();
  if (!shown) return CellBackground::kNone;
  if (highlight == kSelectedHighlight) return CellBackground::kSelect1;
  return kind == kGivenCell ? CellBackground::kInitGrid : CellBackground::kEditGrid;
}

DigitPicture Cell::LargeDigitPicture() const {
  if (error) return DigitPicture::kError;
  switch (kind) {
    case kGivenCell: return DigitPicture::kOrigin;
    case kHintCell: return DigitPicture::kAnswer;
    default: return DigitPicture::kEdit;
  }
}

// Digit 1 sits at the top left and y falls with each row. For n = 9 and digit 5, i is 4, giving
// column 1 and row 1, so the note lands at w / 2, h / 2.
NotePosition CalcPosBy(int n, int digit, float w, float h) {
  const int i = digit - 1;
  if (n == 4) return {w / 3 + (i % 2) * w / 3, 2 * h / 3 - (i / 2) * h / 3};
  if (n == 6) return {w / 3 + (i % 3) * w / 4, 2 * h / 3 - (i / 3) * h / 3};
  return {w / 4 + (i % 3) * w / 4, 3 * h / 4 - (i / 3) * h / 4};
}

}  // namespace shudu
