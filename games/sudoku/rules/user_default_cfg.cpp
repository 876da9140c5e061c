#include "games/sudoku/rules/user_default_cfg.h"

#include <algorithm>

#include "games/sudoku/rules/progress.h"
#include "games/sudoku/rules/sudoku_keys.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "games/sudoku/rules/sudoku_services.h"

namespace shudu {

// The store pointers are set again on every call, so the one instance follows whatever stores are
// installed at that moment. counts_ stays null here, which makes LevelTotal use g_vctUpdateCount.
CUserDefaultCfg* CUserDefaultCfg::GetInstance() {
  static CUserDefaultCfg instance;
  instance.kv_ = Services().keyValues;
  instance.backup_ = &ProcessHurdleTicks();
  return &instance;
}

void CUserDefaultCfg::init() { SetMode(0); }

void CUserDefaultCfg::SetMode(int mode) {
  kv_->SetInt(kKeyMode, mode);
  kv_->Flush();
}

int CUserDefaultCfg::GetMode() {
  // A mode the game does not have is the 9x9 one, as the level list takes it.
  const int mode = kv_->GetInt(kKeyMode, 0);
  return IsValidMode(mode) ? mode : kMode9;
}

void CUserDefaultCfg::SetLevelByMode(int mode, int difficulty) {
  kv_->SetInt(KeyDifficulty(mode), difficulty);
  kv_->Flush();
}

int CUserDefaultCfg::GetLevelByMode(int mode) {
  const int difficulty = kv_->GetInt(KeyDifficulty(mode), 0);
  return difficulty >= 0 && difficulty < DifficultyCountOf(mode) ? difficulty : 0;
}

int CUserDefaultCfg::LevelTotal(int mode, int difficulty) const {
  // The random puzzle has no numbered levels; its progress keys still hold level 1.
  return std::max(TotalLevelCount(mode, difficulty, counts_ ? *counts_ : g_vctUpdateCount), 1);
}

void CUserDefaultCfg::SetFinish(int mode, int difficulty, int count) {
  // Compared with what is stored, not with the bounded reading: the count never falls, even
  // while the downloaded levels that lie above the built-in ones are not yet counted.
  if (count < StoredOpenCount(mode, difficulty)) return;
  const std::string key = KeyOpenCount(mode, difficulty);
  kv_->SetInt(key, count);
  kv_->Flush();
  Hurdle_Tick_S record;
  if (!backup_->GetHurdleTickBy(key, record)) record = Hurdle_Tick_S{key, 0, 0};
  record.first = count;
  backup_->SetHurdleTickBy(record);
}

// Not clamped, because SetFinish needs the raw number. With a cleared store (default 1) and 37 in
// the backup this gives 37.
int CUserDefaultCfg::StoredOpenCount(int mode, int difficulty) {
  const std::string key = KeyOpenCount(mode, difficulty);
  int value = kv_->GetInt(key, 1);
  Hurdle_Tick_S record;
  if (backup_->GetHurdleTickBy(key, record)) value = std::max(value, static_cast<int>(record.first));
  return value;
}

// LevelTotal is at least 1, which keeps the clamp's bounds in order: a stored 500 with 240 levels
// reads as 240.
int CUserDefaultCfg::GetFinish(int mode, int difficulty) {
  return std::clamp(StoredOpenCount(mode, difficulty), 1, LevelTotal(mode, difficulty));
}

// Both copies are overwritten, so the player can go back to a lower level; if only one were
// written, the larger old value would win in GetCurHurdle.
void CUserDefaultCfg::SetCurHurdle(int mode, int difficulty, int level) {
  const std::string key = KeyCurrentLevel(mode, difficulty);
  kv_->SetInt(key, level);
  kv_->Flush();
  Hurdle_Tick_S record;
  if (!backup_->GetHurdleTickBy(key, record)) record = Hurdle_Tick_S{key, 0, 0};
  record.second = level;
  backup_->SetHurdleTickBy(record);
}

int CUserDefaultCfg::GetCurHurdle(int mode, int difficulty) {
  const std::string key = KeyCurrentLevel(mode, difficulty);
  int value = kv_->GetInt(key, 0);
  Hurdle_Tick_S record;
  if (backup_->GetHurdleTickBy(key, record)) value = std::max(value, static_cast<int>(record.second));
  return std::clamp(value, 0, LevelTotal(mode, difficulty));
}

}  // namespace shudu
