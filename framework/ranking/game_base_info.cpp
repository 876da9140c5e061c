/*
 * Keeps one player record for the process and turns ranking calls into commands for the network
 * queue. A command goes straight to CNetOper when the player id is known; otherwise it is parked
 * behind a single registration, and RegistrationDone releases or drops what waited. Score rank
 * requests are the exception, failing at once without an id. Start has to come first, because each
 * command copies the game and device ids from the record when it is built.
 */
#include "framework/ranking/game_base_info.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "framework/ranking/net_oper.h"
#include "platform/zorvane_common.h"
#include "stage/data/kv_store.h"
#include "util/log.h"

namespace ns_common {
namespace {

constexpr const char* kTag = "NDK_OUTPUT";
constexpr const char* kFlagKey = "GameFlag";
constexpr const char* kNameKey = "GameUserName";
constexpr const char* kRefereeKey = "GameReferee";
constexpr const char* kDefaultName = "----";

// The player record and the registration state. The worker writes the id and the name after a
// registration or a rename while the main thread reads them, so everything is under one lock.
struct Player {
  std::mutex lock;
  // 0 means no id yet, the state in which queueWithId parks commands.
  int userId = 0;
  std::string userName = kDefaultName;
  int gameId = 0;
  std::string deviceId;
  bool registering = false;
  // Holds commands only while registering is true; RegistrationDone and Reset clear both together.
  std::vector<NetOperCmd> waiting;
  // Atomic because it is incremented outside the lock. Reset leaves it running, so numbers handed
  // out earlier are not reused.
  std::atomic<int> nextRequest{0};
};

Player& player() {
  static Player p;
  return p;
}

// The size counts a closing NUL, so at most size - 1 bytes are kept: "abcdef" with size 4 gives
// "abc". Null gives an empty string.
std::string cut(const char* text, size_t size) {
  if (!text) return {};
  size_t n = 0;
  while (n + 1 < size && text[n]) ++n;
  return std::string(text, n);
}

// Takes the player lock itself, and std::mutex is not recursive, so callers must not hold it.
NetOperCmd baseCommand(int kind) {
  NetOperCmd c;
  c.kind = kind;
  std::lock_guard guard(player().lock);
  c.gameId = player().gameId;
  c.deviceId = player().deviceId;
  return c;
}

// Queues the command with the player's id, or parks it behind the one registration.
int queueWithId(NetOperCmd c) {
  Player& p = player();
  bool haveId = false, startRegistration = false;
  {
    std::lock_guard guard(p.lock);
    if (p.userId != 0) {
      c.userId = p.userId;
      haveId = true;
    } else {
      p.waiting.push_back(std::move(c));
      // Read and set under the same lock, so of several callers without an id only the first
      // starts a registration.
      startRegistration = !p.registering;
      p.registering = true;
    }
  }
  if (haveId) {
    CNetOper::GetInstance()->PushCmd(c);
    return 0;
  }
  if (startRegistration) CNetOper::GetInstance()->PushCmd(baseCommand(CGameBaseInfo::kRegister));
  // Here -1 means parked, not lost: the command is still queued if the registration succeeds.
  return -1;
}

// Has to pass before the entries are copied, since the copy trusts both pointer and count. Only an
// oversized count is logged; null or a count below 1 is refused silently.
bool entriesUsable(const void* entries, int n) {
  if (!entries || n <= 0) return false;
  if (n > CGameBaseInfo::kMaxEntries) {
    TLOGW(kTag, "%d ranking entries refused: a command holds %d (%s %d)", n, CGameBaseInfo::kMaxEntries, __FILE__,
          __LINE__);
    return false;
  }
  return true;
}

}  // namespace

void CGameBaseInfo::Start(const std::string& server, int port, int gameId) {
  Player& p = player();
  const std::string device = zorvane::common::getDeviceId();
  int stored = stage::KeyValueStore::instance().getInt(kFlagKey, 0);
  const std::string name = stage::KeyValueStore::instance().getString(kNameKey, kDefaultName);
  bool registerNow = false;
  {
    std::lock_guard guard(p.lock);
    p.gameId = gameId;
    p.deviceId = device;
    if (stored > 0) {
      p.userId = stored;
      p.userName = name;
    } else if (!p.registering) {
      // Claims the registration before the lock is released, so a command arriving meanwhile parks
      // instead of starting a second one.
      p.registering = registerNow = true;
    }
  }
  if (!CNetOper::GetInstance()->Start(server, port)) TLOGW(kTag, "no ranking server set (%s %d)", __FILE__, __LINE__);
  // The worker writes into the key-value store; it is stopped before the store goes at exit.
  static std::once_flag stopAtExit;
  // Exit handlers run in reverse order of registration. The player record was constructed above,
  // so Stop runs before it is destroyed.
  std::call_once(stopAtExit, [] { std::atexit([] { CNetOper::GetInstance()->Stop(); }); });
  if (registerNow) CNetOper::GetInstance()->PushCmd(baseCommand(kRegister));
}

void CGameBaseInfo::Reset() {
  CNetOper::DestroyInstance();
  Player& p = player();
  std::lock_guard guard(p.lock);
  p.userId = 0;
  p.userName = kDefaultName;
  p.gameId = 0;
  p.deviceId.clear();
  p.registering = false;
  p.waiting.clear();
}

int CGameBaseInfo::GetGameFlag() {
  std::lock_guard guard(player().lock);
  return player().userId;
}

int CGameBaseInfo::GetGameId() {
  std::lock_guard guard(player().lock);
  return player().gameId;
}

std::string CGameBaseInfo::GetDeviceId() {
  std::lock_guard guard(player().lock);
  return player().deviceId;
}

std::string CGameBaseInfo::GetGameUserName() {
  std::string cached;
  {
    std::lock_guard guard(player().lock);
    cached = player().userName;
  }
  // The stored name wins; the one in memory is only the fallback when the store has none.
  return stage::KeyValueStore::instance().getString(kNameKey, cached);
}

std::string CGameBaseInfo::GetRefereeName() { return stage::KeyValueStore::instance().getString(kRefereeKey, ""); }

void CGameBaseInfo::SaveGameFlag(int id) {
  {
    std::lock_guard guard(player().lock);
    player().userId = id;
  }
  stage::KeyValueStore::instance().setInt(kFlagKey, id);
  // Flushed at once, unlike the name, because without a stored id the next Start registers again.
  stage::KeyValueStore::instance().flush();
}

void CGameBaseInfo::SaveGameUserName(const std::string& name) {
  {
    std::lock_guard guard(player().lock);
    player().userName = name;
  }
  stage::KeyValueStore::instance().setString(kNameKey, name);
}

void CGameBaseInfo::RegistrationDone(int id) {
  std::vector<NetOperCmd> waiting;
  {
    std::lock_guard guard(player().lock);
    // Cleared on failure too, so the next command without an id starts a new registration.
    player().registering = false;
    waiting.swap(player().waiting);
    if (id > 0) {
      // The id and the waiting commands go in together: a command that sees the id queues
      // behind every command that waited for it, so a rank asked for after a score is asked
      // for after that score was sent.
      player().userId = id;
      for (auto& c : waiting) {
        c.userId = id;
        // Runs with the player lock held, so PushCmd must not call back into anything here that
        // takes that lock.
        CNetOper::GetInstance()->PushCmd(c);
      }
    }
  }
  if (id > 0) {
    // Outside the block above because SaveGameFlag takes the lock again.
    SaveGameFlag(id);
    return;
  }
  if (!waiting.empty())
    TLOGW(kTag, "registration failed; %zu ranking commands dropped (%s %d)", waiting.size(), __FILE__, __LINE__);
}

int CGameBaseInfo::SendCmdForModifyName(const std::string& name) {
  NetOperCmd c = baseCommand(kRename);
  c.newName = cut(name.c_str(), kvlrank::kNameSize);
  return queueWithId(std::move(c));
}

int CGameBaseInfo::SendCmdForSetBestValue(const _best_value* entries, int n) {
  if (!entriesUsable(entries, n)) return -1;
  NetOperCmd c = baseCommand(kSetBestValues);
  // The command gets its own copy of the entries, as it may stay parked long after this call
  // returns.
  c.values.assign(entries, entries + n);
  return queueWithId(std::move(c));
}

int CGameBaseInfo::SendCmdForSetDareValue(const _best_value* entries, int n) {
  if (!entriesUsable(entries, n)) return -1;
  NetOperCmd c = baseCommand(kSetDareValues);
  c.values.assign(entries, entries + n);
  return queueWithId(std::move(c));
}

int CGameBaseInfo::SendCmdForGetBestValue(const _tab_name* entries, int n) {
  if (!entriesUsable(entries, n)) return -1;
  NetOperCmd c = baseCommand(kGetBestValues);
  c.tabs.assign(entries, entries + n);
  return queueWithId(std::move(c));
}

namespace {
NetOperCmd rankCommand(int kind, int mode, int level, int count, const char* name) {
  NetOperCmd c = baseCommand(kind);
  c.mode = mode;
  c.level = level;
  c.count = count;
  c.name = cut(name, kvlrank::kNameSize);
  // The name is fixed when the command is built; a rename finished while it waits does not change
  // it.
  c.playerName = CGameBaseInfo::GetGameUserName();
  return c;
}
}  // namespace

int CGameBaseInfo::SendCmdForGetMyRank(int mode, int level, int count, const char* name) {
  return queueWithId(rankCommand(kMyRank, mode, level, count, name));
}

int CGameBaseInfo::SendCmdForGetTotalRank(int mode, int level, int count, const char* name) {
  return queueWithId(rankCommand(kTotalRank, mode, level, count, name));
}

int CGameBaseInfo::SendCmdForGetScoreRank(int mode, int level, int value, char pref, const char* name, int* request) {
  NetOperCmd c = rankCommand(kScoreRank, mode, level, 0, name);
  c.value = value;
  // Anything other than '0' is sent as '1'.
  c.pref = pref == '0' ? '0' : '1';
  {
    std::lock_guard guard(player().lock);
    // Neither parks nor starts a registration, and leaves *request untouched.
    if (player().userId == 0) return -1;  // never sent without an id
    c.userId = player().userId;
  }
  c.request = ++player().nextRequest;
  // The first number is 1. It is handed over before the push, and the caller passes it to
  // TakeScoreRank to collect this answer.
  if (request) *request = c.request;
  CNetOper::GetInstance()->PushCmd(c);
  return 0;
}

int CGameBaseInfo::SendCmdForGetMyPostion(int mode, int level, const char* name) {
  return queueWithId(rankCommand(kMyPosition, mode, level, 0, name));
}

std::optional<SRankResult> CGameBaseInfo::TakeScoreRank(int request) {
  return CNetOper::GetInstance()->TakeScoreRank(request);
}

// The share of the middle count in percent, rounded down: counts 1, 2, 0 give 200 / 3 = 66. A
// negative count or a total of zero gives nothing. The 64-bit arithmetic keeps the sum and the
// product by 100 from overflowing.
std::optional<int> beatenPercent(const SRankResult& answer) {
  const auto& c = answer.count;
  if (c[0] < 0 || c[1] < 0 || c[2] < 0) return std::nullopt;
  const int64_t total = int64_t(c[0]) + c[1] + c[2];
  if (total == 0) return std::nullopt;
  return int(int64_t(c[1]) * 100 / total);
}

// Game 30, mode 1, level 2 and name "a_b" give "30_1_2_a_b". The name comes last, so underscores
// in it cannot make two different rankings share a key.
std::string rankingKey(int gameId, int mode, int level, const std::string& name) {
  return std::to_string(gameId) + "_" + std::to_string(mode) + "_" + std::to_string(level) + "_" + name;
}

}  // namespace ns_common
