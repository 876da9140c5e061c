/*
 * Works out which level follows a solved one and how many levels each difficulty has once a pack
 * is merged. CheckUpdate leads to InitByUpdate, which parses the announced counts, cuts them to
 * the files really present and only then opens levels from the totals. The clamp must precede the
 * opening, or levels without files would be opened.
 */
#include "games/sudoku/rules/progress.h"

#include <rapidjson/document.h>

#include <string>

#include "games/sudoku/rules/sudoku_modes.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "util/log.h"
#include "util/json_reader.h"

namespace shudu {

std::vector<UpdateCount> g_vctUpdateCount;

int LimitMaxFinish(int mode, int difficulty, int level) {
  return level < BaseCountForProgress(mode, difficulty) ? level + 1 : 1;
}

std::vector<UpdateCount> ParseUpdateCount(std::string_view jsonText) {
  std::vector<UpdateCount> list;
  rapidjson::Document doc;
  if (!jsonread::parse(jsonText, doc) || !doc.IsArray()) return list;
  const auto& all = doc.GetArray();
  // Starting at 1 skips the ignored first element and also leaves an empty array alone. In a later
  // element, values after the third are not looked at.
  for (rapidjson::SizeType i = 1; i < all.Size(); ++i) {
    const auto& e = all[i];
    if (!e.IsArray() || e.Size() < 3 || !e[0].IsInt() || !e[1].IsInt() || !e[2].IsInt()) continue;
    const int count = e[2].GetInt();
    if (count < 0 || count > kMaxUpdateCount) continue;
    list.push_back({e[0].GetInt(), e[1].GetInt(), count});
  }
  return list;
}

int CalcUpdateCount(int mode, int difficulty, const std::vector<UpdateCount>& list) {
  // The first match wins, so a second entry for the same mode and difficulty adds nothing.
  for (const auto& u : list)
    if (u.mode == mode && u.difficulty == difficulty) return u.count;
  return 0;
}

int TotalLevelCount(int mode, int difficulty, const std::vector<UpdateCount>& list) {
  return BuiltInLevelCount(mode, difficulty) + CalcUpdateCount(mode, difficulty, list);
}

void SetHurdleStatusBy(CUserDefaultCfg& cfg, const std::vector<UpdateCount>& list) {
  for (int mode = 0; mode < kModeCount; ++mode) {
    for (int d = 0; d < NumberedDifficultyCountOf(mode); ++d)
      cfg.SetFinish(mode, d, TotalLevelCount(mode, d, list));
  }
}

// This form reads the global list, so it sees a pack's counts only if InitByUpdate was given that
// same list to fill.
void SetHurdleStatusBy() { SetHurdleStatusBy(*CUserDefaultCfg::GetInstance(), g_vctUpdateCount); }

int ClampToPack(ILevelFileSource& source, const UpdateCount& entry) {
  if (!IsValidMode(entry.mode) || entry.difficulty < 0 || entry.difficulty >= NumberedDifficultyCountOf(entry.mode))
    return 0;
  const int base = BuiltInLevelCount(entry.mode, entry.difficulty);
  int held = 0;
  // The run stops at the first gap: with 3 built-in levels and a count of 5, files for levels 4, 5
  // and 7 give 2. A count of 0 or less gives 0. Only the presence of both files is tested here;
  // their contents are not parsed.
  while (held < entry.count) {
    const int level = base + held + 1;
    if (!source.ReadUpdateFile(LevelFilePath(entry.mode, entry.difficulty, level)) ||
        !source.ReadUpdateFile(AnswerFilePath(entry.mode, entry.difficulty, level)))
      break;
    ++held;
  }
  if (held < entry.count)
    TLOGW("shudu", "pack announces %d levels for mode %d difficulty %d and holds %d", entry.count, entry.mode,
          entry.difficulty, held);
  return held;
}

bool InitByUpdate(ILevelFileSource& source, const std::function<bool()>& needReputation,
                  CUserDefaultCfg& cfg, std::vector<UpdateCount>& list) {
  auto text = source.ReadUpdateFile(kUpdateCountFile);
  // Without the file the list keeps its earlier counts and no level is opened.
  if (!text) return false;
  list = ParseUpdateCount(*text);
  for (UpdateCount& entry : list) entry.count = ClampToPack(source, entry);
  // An empty callback counts as no pending prompt, and testing it first avoids calling an empty
  // std::function. While a prompt is pending the list is already updated, but cfg is left as it
  // was.
  if (!needReputation || !needReputation()) SetHurdleStatusBy(cfg, list);
  return true;
}

void CheckUpdate(int hasDownLoadLevels, ILevelFileSource& source,
                 const std::function<bool()>& needReputation, CUserDefaultCfg& cfg,
                 std::vector<UpdateCount>& list) {
  if (hasDownLoadLevels == 1) {
    TLOGI("shudu", "down success");
    InitByUpdate(source, needReputation, cfg, list);
  } else {
    TLOGI("shudu", "use local");
  }
}

}  // namespace shudu
