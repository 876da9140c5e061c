/*
 * Keeps one player's points, grade and best times in a key-value store. The constructor fills in
 * defaults before any method reads or writes, and both time methods turn a mode into its key
 * through BestTimeKey, so an invalid mode yields an empty key and never reaches the store.
 */
#include "games/arithmetic/rules/records.h"

#include "games/arithmetic/rules/grades.h"
#include "games/arithmetic/rules/modes.h"

namespace susuan {

std::string BestTimeKey(int mode) { return IsValidMode(mode) ? ModeInfoOf(mode).timeKey : ""; }

bool IsNewBestTime(int right, int seconds, int storedSeconds) {
  // With 40 stored, 39 is a new best but 40 is not.
  return right == kQuestionsPerGame && (storedSeconds == 0 || storedSeconds > seconds);
}

SSMyUserHelper::SSMyUserHelper(IIntStore& store) : store_(store) {
  if (store_.GetBool(kHelperExistKey, false)) return;
  store_.SetBool(kHelperExistKey, true);
  store_.SetInt(TAG_GRADE, 0);
  store_.SetInt(TAG_INTEGRAL, 0);
  for (int mode = kFirstQuizMode; mode <= kTwentyFourLarge; ++mode) store_.SetInt(BestTimeKey(mode), 0);
}

int SSMyUserHelper::total() { return store_.GetInt(TAG_INTEGRAL, 0); }
int SSMyUserHelper::grade() { return store_.GetInt(TAG_GRADE, 0); }
int SSMyUserHelper::bestTime(int mode) {
  const std::string key = BestTimeKey(mode);
  return key.empty() ? 0 : store_.GetInt(key, 0);
}

void SSMyUserHelper::changeUserIntegral(int total) {
  store_.SetInt(TAG_INTEGRAL, total);
  // The old grade is passed in as the fallback, so it is read before SetInt replaces it.
  store_.SetInt(TAG_GRADE, GradeForTotal(total, grade()));
}

bool SSMyUserHelper::offerTime(int mode, int right, int seconds) {
  const std::string key = BestTimeKey(mode);
  if (key.empty() || !IsNewBestTime(right, seconds, store_.GetInt(key, 0))) return false;
  store_.SetInt(key, seconds);
  return true;
}

}  // namespace susuan
