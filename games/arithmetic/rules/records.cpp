#include "games/arithmetic/rules/records.h"

#include <algorithm>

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

// The store may hold anything (an old build, a damaged file, a hand edit): every value is read
// back as what it means.
int SSMyUserHelper::total() { return std::max(store_.GetInt(TAG_INTEGRAL, 0), 0); }
int SSMyUserHelper::grade() { return std::clamp(store_.GetInt(TAG_GRADE, 0), 0, kTopGrade); }
int SSMyUserHelper::bestTime(int mode) {
  const std::string key = BestTimeKey(mode);
  // A time below zero is no time: the mode has no record.
  return key.empty() ? 0 : std::max(store_.GetInt(key, 0), 0);
}

void SSMyUserHelper::changeUserIntegral(int total) {
  total = std::max(total, 0);
  store_.SetInt(TAG_INTEGRAL, total);
  store_.SetInt(TAG_GRADE, GradeForTotal(total, grade()));
}

bool SSMyUserHelper::offerTime(int mode, int right, int seconds) {
  const std::string key = BestTimeKey(mode);
  if (key.empty() || seconds < 0 || !IsNewBestTime(right, seconds, bestTime(mode))) return false;
  store_.SetInt(key, seconds);
  return true;
}

}  // namespace susuan
