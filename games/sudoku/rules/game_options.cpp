/*
 * Reads and writes the player's switches straight in the key-value stores, with no cached copy, so
 * each change is flushed where it is made. The conflict option and the write status live in one
 * store, the tip and guide marks in another.
 */
#include "games/sudoku/rules/game_options.h"

#include "games/sudoku/rules/cell.h"
#include "games/sudoku/rules/sudoku_keys.h"
#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {

bool ReadCheckErr(IKeyValueStore& config) { return config.GetInt(kKeyCheckErr, 1) != 0; }

bool ToggleCheckErr(IKeyValueStore& config) {
  const bool on = !ReadCheckErr(config);
  config.SetInt(kKeyCheckErr, on ? 1 : 0);
  config.Flush();
  return on;
}

int InitialWriteStatus(int mode, IKeyValueStore& config) {
  // The stored status is overwritten too, so notes left on by a 4x4 board are off for the next 4x4
  // board once one of these modes was opened.
  if (!HasRandomPuzzle(mode)) {
    config.SetInt(kKeyWriteStatus, kWriteDigits);
    config.Flush();
    return kWriteDigits;
  }
  return config.GetInt(kKeyWriteStatus, kWriteDigits) == kWriteNotes ? kWriteNotes : kWriteDigits;
}

// Toggles the caller's status, not the stored one.
int ToggleWriteStatus(IKeyValueStore& config, int current) {
  const int next = current == kWriteNotes ? kWriteDigits : kWriteNotes;
  config.SetInt(kKeyWriteStatus, next);
  config.Flush();
  return next;
}

bool NeedShowTip(IKeyValueStore& keyValues, int n) {
  return keyValues.GetInt(KeyTipShown(n), 0) != 1;
}

void StoreTipChoice(IKeyValueStore& keyValues, int n, bool ticked) {
  keyValues.SetInt(KeyTipShown(n), ticked ? 1 : 0);
  keyValues.Flush();
}

bool GuideSeen(IKeyValueStore& keyValues, int mode) {
  return keyValues.GetBool(KeyGuideSeen(mode), false);
}

void SetGuideSeen(IKeyValueStore& keyValues, int mode) {
  keyValues.SetBool(KeyGuideSeen(mode), true);
  keyValues.Flush();
}

}  // namespace shudu
