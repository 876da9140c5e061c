#pragma once
// The Sudoku progress kept in the key-value store and mirrored in the progress backup: the chosen
// mode and difficulty, the open-level count (which never falls) and the current level. Reads take
// the larger of the store and the backup, so clearing the store loses nothing the backup holds.
// What is read back stays within the levels of the difficulty: a damaged or edited store or
// backup may hold any number.
#include <vector>

#include "games/sudoku/rules/hurdle_tick.h"
#include "games/sudoku/rules/storage_interfaces.h"

namespace shudu {

struct UpdateCount;

class CUserDefaultCfg {
 public:
  // Over the installed stores of the process (see sudoku_services.h).
  static CUserDefaultCfg* GetInstance();

  // counts: the levels downloaded packs add (null: the process's list, g_vctUpdateCount).
  CUserDefaultCfg(IKeyValueStore& keyValues, HurdleTickBook& backup,
                  const std::vector<UpdateCount>* counts = nullptr)
      : kv_(&keyValues), backup_(&backup), counts_(counts) {}
  virtual ~CUserDefaultCfg() = default;

  // Start-up: the chosen mode is 0 at every start.
  virtual void init();
  virtual void SetMode(int mode);
  virtual int GetMode();
  virtual void SetLevelByMode(int mode, int difficulty);
  virtual int GetLevelByMode(int mode);
  // Stores count when it is not below the current open count (store and backup).
  virtual void SetFinish(int mode, int difficulty, int count);
  // The larger of the stored open count (default 1) and the backup's, within 1..the level total.
  virtual int GetFinish(int mode, int difficulty);
  virtual void SetCurHurdle(int mode, int difficulty, int level);
  // The larger of the stored current level (default 0) and the backup's, within 0..the total.
  virtual int GetCurHurdle(int mode, int difficulty);

 private:
  CUserDefaultCfg() = default;
  int StoredOpenCount(int mode, int difficulty);
  int LevelTotal(int mode, int difficulty) const;
  IKeyValueStore* kv_ = nullptr;
  HurdleTickBook* backup_ = nullptr;
  const std::vector<UpdateCount>* counts_ = nullptr;
};

}  // namespace shudu
