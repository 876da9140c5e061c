/*
 * Keeps the player's progress in a StarStore and works out what wins, package updates and page
 * moves do to it. Reads go through clamping getters such as PassCount, PassesWon and OpenLevel,
 * and the writing rules build on those getters. A win goes through RecordWin, which unlocks first
 * and then claims the gold; NextPass later moves the player on. For a package, PassesHeldInPackage
 * finds the usable counts and ApplyPackageCounts stores them.
 */
#include "games/starlink/rules/star_progress.h"

#include <algorithm>
#include <climits>

#include "games/starlink/rules/star_map.h"
#include "games/starlink/rules/star_types.h"

namespace starlink {
namespace keys {
// Some of these keys count the level from 1 and others from 0. Changing either offset would leave
// values already stored under the old key unread.
std::string PassNum(int level) { return "star_link_pass_num_" + std::to_string(level + 1); }
std::string HasPassNum(int level) { return "star_link_has_pass_num_" + std::to_string(level); }
std::string PassNew(int level) { return "star_link_pass_new_" + std::to_string(level + 1); }
std::string HasFinish(int level, int pass) {
  return "star_link_has_finish_" + std::to_string(level) + "_" + std::to_string(pass);
}
std::string GameHint(int colour) { return "star_link_game_hint_" + std::to_string(colour); }
std::string CurPage(int level) { return "choose_pass_cur_page_" + std::to_string(level + 1); }
}  // namespace keys

int PassCount(StarStore& store, int level, int held) {
  // held is clamped first because std::clamp needs an upper bound no lower than 0. A stored 50
  // with held at 30 gives 30.
  return std::clamp(store.GetInt(keys::PassNum(level), kDefaultPassCount), 0, std::clamp(held, 0, kMaxPassCount));
}
int PassesWon(StarStore& store, int level, int passes) {
  return std::clamp(store.GetInt(keys::HasPassNum(level), 0), 0, std::max(passes, 0));
}
int OpenLevel(StarStore& store) {
  return std::clamp(store.GetInt(keys::kOpenLevel, kDefaultOpenLevel), kDefaultOpenLevel, kDifficultyCount - 1);
}
int HintsOwned(StarStore& store) { return std::max(store.GetInt(keys::kHintNum, kDefaultHints), 0); }

void AddHints(StarStore& store, int count) {
  // Summed in long long, as INT_MAX hints plus 12 would overflow an int. Spending more than is
  // owned ends at 0 without telling the caller.
  const long long sum = static_cast<long long>(HintsOwned(store)) + count;
  store.SetInt(keys::kHintNum, static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
}

int ElapsedSeconds(long long now, long long start) {
  if (now <= start) return 0;
  // now - start itself may overflow when start is far below zero.
  if (start < 0 && now > LLONG_MAX + start) return INT_MAX;
  return static_cast<int>(std::min<long long>(now - start, INT_MAX));
}

void UnlockOnWin(StarStore& store, int level, int pass, int passes) {
  const int reached = PassesWon(store, level, passes);
  // Only a win on the newest pass moves the count: with reached at 7, winning pass 7 stores 8,
  // while replaying pass 3 changes nothing.
  if (reached == pass && reached < passes) store.SetInt(keys::HasPassNum(level), pass + 1);
  // Passes count from 0, so 19 is the twentieth. The OpenLevel test keeps a replay on level 2 from
  // lowering an open level of 4 back to 3.
  if (pass >= 19 && level < 4 && OpenLevel(store) <= level && (level == 2 || level == 3))
    store.SetInt(keys::kOpenLevel, level + 1);
}

int TakeFirstFinishGold(StarStore& store, int level, int pass) {
  if (level < 0 || level >= kDifficultyCount) return 0;
  if (store.GetBool(keys::HasFinish(level, pass), false)) return 0;
  // The flag is set before the gold is returned, so a second call for the same pass gives 0. The
  // gold itself is not stored here; the caller has to credit it.
  store.SetBool(keys::HasFinish(level, pass), true);
  return kFirstFinishGold[level];
}

int RecordWin(StarStore& store, int level, int pass, int passes) {
  UnlockOnWin(store, level, pass, passes);
  return TakeFirstFinishGold(store, level, pass);
}

NextPassResult NextPass(StarStore& store, int level, int pass, int passes) {
  NextPassResult r{level, pass, false};
  if (pass < passes - 1) {
    r.pass = pass + 1;
  } else if (level >= kDifficultyCount - 1) {
    // Level and pass stay as they were, so the same pass is stored again below.
    r.allDone = true;
  } else {
    r.level = level + 1;
    r.pass = 0;
    // Equality keeps a higher open level from being lowered. For levels 0 and 1 it is false, as
    // OpenLevel is at least 2.
    if (OpenLevel(store) == level) store.SetInt(keys::kOpenLevel, level + 1);
  }
  store.SetInt(keys::kLastLevel, r.level);
  store.SetInt(keys::kLastPass, r.pass);
  return r;
}

std::map<int, bool> ApplyPackageCounts(StarStore& store, const std::map<int, int>& countsBySize) {
  std::map<int, bool> grew;
  for (int level = 0; level < kDifficultyCount; ++level) {
    auto it = countsBySize.find(kGridSizes[level]);
    grew[level] = false;
    if (it == countsBySize.end() || it->second < 0) continue;  // keep what the game has
    // Read before the new count overwrites it. The maximum is passed as held so that the stored
    // count is not cut to what the files hold.
    const int before = PassCount(store, level, kMaxPassCount);
    const int count = std::min(it->second, kMaxPassCount);
    store.SetInt(keys::PassNum(level), count);
    // A smaller count is stored too, but only growth raises the new mark: 50 to 120 sets it, 120
    // to 50 does not.
    if (count > before) {
      store.SetBool(keys::PassNew(level), true);
      grew[level] = true;
    }
  }
  return grew;
}

int PassesHeldInPackage(int n, int limit, const std::function<std::optional<std::string>(const std::string&)>& read) {
  // Passes come in files of 50: each file is parsed once, then its entries are checked.
  std::map<std::string, std::optional<MapFile>> files;
  int held = 0;
  // A limit of 0 or less skips the loop and gives 0.
  for (limit = std::min(limit, kMaxPassCount); held < limit; ++held) {
    const std::string name = MapFileName(n, held);
    auto it = files.find(name);
    if (it == files.end()) {
      std::optional<MapFile> file;
      if (auto text = read(name)) {
        std::string error;
        file.emplace();
        // A file that does not parse is treated like an absent one: the entry stays empty and the
        // run ends below.
        if (!file->Read(*text, error)) file.reset();
      }
      it = files.emplace(name, std::move(file)).first;
    }
    StarMap map;
    std::string error;
    // The first unusable pass ends the count, even if later ones are sound. With 50 sound passes
    // in the plain file and no pack 0, held stops at 50. The last test refuses a pass whose grid
    // size differs from the one asked for.
    if (!it->second || !it->second->Entry(MapElementOfPass(held), map, error) || map.n != n) break;
  }
  return held;
}

int StoredPage(StarStore& store, int level, int passes) {
  const int page = store.GetInt(keys::CurPage(level), 0);
  // PageCount is at least 1, so the upper bound is never below 0. With 50 passes there are 2
  // pages, and a stored 7 becomes 1.
  return std::clamp(page, 0, PageCount(passes) - 1);
}

int PageAfterSwipe(int page, int pages, float dx) {
  if (dx >= 50 && page > 0) return page - 1;
  if (dx <= -50 && page < pages - 1) return page + 1;
  return page;
}

PassSlot PassSlotOf(int pass) {
  const int onPage = pass % kPassesPerPage;
  // Pass 37 is index 7 on page 1, so column 2 and row 1, at x = 100 + 260 = 360 and y = 200 + 560
  // = 760. Row 0 has the largest y, 900.
  PassSlot s{pass / kPassesPerPage, onPage % 5, onPage / 5, 0, 0};
  s.x = 100.0f + 130.0f * s.column;
  s.y = 200.0f + 140.0f * (5 - s.row);
  return s;
}

// The pointer refers to the constant offer table, so it stays valid and must not be freed. An
// unknown tag gives nullptr, which callers must check.
const ShopOffer* OfferOfTag(int tag) {
  for (const auto& o : kShopOffers)
    if (o.tag == tag) return &o;
  return nullptr;
}

}  // namespace starlink
