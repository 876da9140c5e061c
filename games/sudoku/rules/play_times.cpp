/*
 * Merges the times held by several stores into one answer and limits every value with
 * StoredSeconds on the way in and out. Writers fetch the backup record, change one of its two
 * values and put it back. WriteBestTime compares against the merged best, so a slower game writes
 * nothing.
 */
#include "games/sudoku/rules/play_times.h"

#include <algorithm>

#include "games/sudoku/rules/sudoku_keys.h"
#include "games/sudoku/rules/sudoku_services.h"

namespace shudu {

TimeStores ProcessTimeStores() {
  // The store pointers are dereferenced here, so both services must be installed before the first
  // call.
  return TimeStores{*Services().keyValues, *Services().bestTimes, ProcessHurdleTicks()};
}

int StoredSeconds(int stored) { return stored <= 0 ? 0 : std::min(stored, kMaxPlaySeconds); }

int ReadBestTime(TimeStores stores, int mode, int difficulty, int level) {
  const std::string key = KeyBestTime(mode, difficulty, level);
  const int a = StoredSeconds(stores.keyValues.GetInt(key, 0));
  const int b = StoredSeconds(stores.bestTimes.GetInt(key, 0));
  Hurdle_Tick_S record;
  if (stores.backup.GetHurdleTickBy(key, record)) {
    // The store's value is never written again, so a better time in the backup must win over it.
    const int c = StoredSeconds(record.first);
    if (a > 0 && c > 0) return std::min(a, c);
    if (a > 0) return a;
    if (c > 0) return c;
    // bestTimes counts here only when neither the key-value store nor the backup has a time.
    return b;
  }
  // Without a backup record the smaller time wins: a = 120, b = 90 gives 90, and a = 80, b = 90
  // gives 80. With a = 0, b = 90 both tests fail and the last return gives 90.
  if (b > 0 && b <= a) return b;
  if (a > 0) return a;
  return b;
}

int WriteBestTime(TimeStores stores, int mode, int difficulty, int level, int usedSeconds) {
  usedSeconds = StoredSeconds(usedSeconds);
  const int best = ReadBestTime(stores, mode, difficulty, level);
  if (best != 0 && usedSeconds > best) return best;
  const std::string key = KeyBestTime(mode, difficulty, level);
  Hurdle_Tick_S record;
  // The record is replaced as a whole, so the old one is loaded first to keep its second value.
  if (!stores.backup.GetHurdleTickBy(key, record)) record = Hurdle_Tick_S{key, 0, 0};
  record.first = usedSeconds;
  stores.backup.SetHurdleTickBy(record);
  stores.bestTimes.SetInt(key, usedSeconds);
  stores.bestTimes.Flush();
  return ReadBestTime(stores, mode, difficulty, level);
}

int ReadRunningTime(TimeStores stores, int mode, int difficulty, int level) {
  const std::string key = KeyRunningTime(mode, difficulty, level);
  int value = StoredSeconds(stores.keyValues.GetInt(key, 0));
  Hurdle_Tick_S record;
  if (stores.backup.GetHurdleTickBy(key, record)) value = std::max(value, StoredSeconds(record.second));
  return value;
}

void WriteRunningTime(TimeStores stores, int mode, int difficulty, int level, int seconds) {
  const std::string key = KeyRunningTime(mode, difficulty, level);
  Hurdle_Tick_S record;
  if (!stores.backup.GetHurdleTickBy(key, record)) record = Hurdle_Tick_S{key, 0, 0};
  record.second = StoredSeconds(seconds);
  stores.backup.SetHurdleTickBy(record);
}

}  // namespace shudu
