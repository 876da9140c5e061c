/*
 * Runs ranking commands one at a time on a worker thread behind a process-wide instance. Callers
 * push copies onto two queues; the loop takes custom data first, then commands, and carries each
 * out with the queue lock released. Answers that screens want are filed in lists under a separate
 * result lock and leave them through the Take methods, while registration and rename results go
 * back to CGameBaseInfo. Best values pass through a local database first, so only improvements are
 * sent. Start must come before the direct calls, which otherwise answer kErrNet; commands pushed
 * earlier simply wait in the queue.
 */
#include "framework/ranking/net_oper.h"

#include <chrono>
#include <utility>

#include "framework/ranking/net_best_value_db.h"
#include "net/ranking/cmd_types.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "util/log.h"

namespace ns_common {
namespace {

constexpr const char* kTag = "NDK_OUTPUT";
// Score-rank answers nobody took (a screen that was left) are dropped past this many.
constexpr size_t kKeptScoreRanks = 16;

CNetOper* g_instance = nullptr;
std::mutex g_instanceLock;

kvlrank::SClientId clientId(const NetOperCmd& c) { return {c.gameId, c.deviceId, c.userId}; }

// Reads a fixed-size name field that may have no terminating zero: the scan stops at size, so a
// 16-byte field filled to the end gives all 16 characters.
std::string fieldText(const char* text, size_t size) {
  size_t n = 0;
  while (n < size && text[n]) ++n;
  return std::string(text, n);
}

}  // namespace

CNetOper* CNetOper::GetInstance() {
  std::lock_guard guard(g_instanceLock);
  if (!g_instance) g_instance = new CNetOper();
  return g_instance;
}

void CNetOper::DestroyInstance() {
  std::lock_guard guard(g_instanceLock);
  delete g_instance;
  g_instance = nullptr;
}

// Stop joins the worker, which must happen before the members go: destroying a std::thread that is
// still joinable terminates the program.
CNetOper::~CNetOper() { Stop(); }

bool CNetOper::Start(const std::string& server, int port) {
  return Start(kvlrank::ICmdManager::GetInterfaceInstance(server, port));
}

// A second Start while running answers true and keeps the first manager. The manager and the flag
// are set before the thread is created because loop() reads both at once.
bool CNetOper::Start(kvlrank::ICmdManager* manager) {
  if (!manager || running_) return running_;
  manager_ = manager;
  running_ = true;
  worker_ = std::thread([this] { loop(); });
  return true;
}

// The flag changes under the queue lock, so the worker cannot test it, miss the notify and then
// sleep forever. The join waits for the exchange in progress to end; commands still queued are not
// run. A repeated call finds nothing to join.
void CNetOper::Stop() {
  {
    std::lock_guard guard(queueLock_);
    running_ = false;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void CNetOper::PushCmd(const NetOperCmd& command) {
  {
    std::lock_guard guard(queueLock_);
    commands_.push_back(command);
  }
  wake_.notify_one();
}

// The bytes are copied, so the caller's buffer may go as soon as this returns. A length of 0 with
// a non-null pointer still queues an empty payload.
void CNetOper::setCustomData(const void* data, int n, uint32_t command) {
  if (!data || n < 0) return;
  {
    std::lock_guard guard(queueLock_);
    const auto* bytes = static_cast<const uint8_t*>(data);
    custom_.push_back({std::vector<uint8_t>(bytes, bytes + n), command});
  }
  wake_.notify_one();
}

int CNetOper::getCustomData(const void* data, int n, void* buffer, int size, int* got, uint32_t command) {
  if (!manager_) return kvlrank::kErrNet;
  return manager_->getCustomData(data, n, buffer, size, got, command);
}

// The referee is stored locally only when the exchange succeeded and the service's own result is
// 0, cut to kRefereeSize - 1 bytes. The caller's result is written even when the exchange failed,
// so the returned code has to be checked first.
int CNetOper::FixReferee(const std::string& referee, int* result) {
  if (!manager_) return kvlrank::kErrNet;
  // The device that registered the id goes along, so the service can tell the id is this app's.
  kvlrank::SFixReferee p{CGameBaseInfo::GetGameFlag(), referee, CGameBaseInfo::GetGameId(), CGameBaseInfo::GetDeviceId()};
  kvlrank::SFixRefereeResult r;
  const int code = manager_->FixReferee(p, r);
  if (result) *result = r.result;
  if (code == kvlrank::kErrOk && r.result == 0) {
    stage::KeyValueStore::instance().setString("GameReferee", referee.substr(0, kvlrank::kRefereeSize - 1));
  }
  return code;
}

int CNetOper::SearchReferee(int* result) {
  if (!manager_) return kvlrank::kErrNet;
  kvlrank::SSearchReferee p{CGameBaseInfo::GetGameFlag(), CGameBaseInfo::GetGameId(), CGameBaseInfo::GetDeviceId()};
  kvlrank::SSearchRefereeResult r;
  const int code = manager_->SearchReferee(p, r);
  if (result) *result = r.result;
  return code;
}

// Empty queues are not enough: the worker pops a command before running it, and busy_ covers that
// time.
bool CNetOper::idle() {
  std::lock_guard guard(queueLock_);
  return commands_.empty() && custom_.empty() && !busy_;
}

void CNetOper::loop() {
  std::unique_lock lock(queueLock_);
  while (running_) {
    if (!custom_.empty()) {
      Custom c = std::move(custom_.front());
      custom_.pop_front();
      // Set before the lock is released, so idle() never sees an empty queue without also seeing
      // the work in hand.
      busy_ = true;
      // Sent with the lock released, so a slow server never holds up whoever queues next.
      lock.unlock();
      manager_->setCustomData(c.data.data(), int(c.data.size()), c.command);
      lock.lock();
      busy_ = false;
      continue;
    }
    if (commands_.empty()) {
      // Every command queued and the stop notify: an idle worker sleeps until one comes (a
      // worker waking on a timer costs an idle page's browser a share of a core).
      wake_.wait(lock);
      continue;
    }
    NetOperCmd c = std::move(commands_.front());
    commands_.pop_front();
    busy_ = true;
    lock.unlock();
    run(c);
    lock.lock();
    busy_ = false;
  }
}

// Called without the queue lock, so code reached from here may push further commands. The result
// lock is taken only after an exchange has succeeded; a failed one leaves the lists as they were.
void CNetOper::run(NetOperCmd& c) {
  using K = CGameBaseInfo;
  switch (c.kind) {
    case K::kRegister: {
      kvlrank::SUserCreateParam p{c.gameId, c.deviceId};
      CGameBaseInfo::RegistrationDone(manager_->CreateUser(p));
      break;
    }
    case K::kRename: {
      kvlrank::SUserInfo p{clientId(c), c.newName};
      if (manager_->ModifyUserName(p) == kvlrank::kErrOk) CGameBaseInfo::SaveGameUserName(c.newName);
      break;
    }
    case K::kSetBestValues:
      setBestValues(c);
      break;
    case K::kSetDareValues:
      setDareValues(c);
      break;
    case K::kGetBestValues: {
      kvlrank::SPointSearchRankParam p{clientId(c), {}};
      for (const auto& t : c.tabs) p.keys.push_back(rankingKey(c.gameId, t.mode, t.level, fieldText(t.name, 16)));
      std::vector<kvlrank::SPointSearchRankResult> out;
      if (manager_->SearchUserRank(p, out) == kvlrank::kErrOk) {
        std::lock_guard guard(resultLock_);
        // Appended, not replaced: answers of several commands pile up until TakeBestValues empties
        // the list.
        bestValues_.insert(bestValues_.end(), out.begin(), out.end());
      }
      break;
    }
    case K::kMyRank:
    case K::kTotalRank: {
      std::vector<kvlrank::SRankRecord> out;
      const std::string key = rankingKey(c.gameId, c.mode, c.level, c.name);
      int code;
      if (c.kind == K::kMyRank) {
        kvlrank::SPointSearchNearByParam p{clientId(c), c.count, key};
        code = manager_->SearchUserNearByPoints(p, out);
      } else {
        kvlrank::SPointSearchNtoMParam p{clientId(c), 1, c.count, key};
        code = manager_->SearchMultiPoints(p, out);
      }
      if (code == kvlrank::kErrOk) {
        std::lock_guard guard(resultLock_);
        // Both kinds of list share ranks_, so each record carries its kind for the taker to tell
        // them apart.
        for (auto& r : out) ranks_.push_back({c.kind, std::move(r)});
      }
      break;
    }
    case K::kScoreRank: {
      kvlrank::SRankParam p{clientId(c), c.value, rankingKey(c.gameId, c.mode, c.level, c.name)};
      kvlrank::SRankResult r;
      if (manager_->SearchRankOnce(p, r) == kvlrank::kErrOk) {
        std::lock_guard guard(resultLock_);
        // The map is ordered by request number, so a 17th answer pushes out the one with the
        // lowest number. A failed exchange files nothing, and TakeScoreRank goes on answering
        // nothing for that request.
        scoreRanks_[c.request] = r;
        while (scoreRanks_.size() > kKeptScoreRanks) scoreRanks_.erase(scoreRanks_.begin());
      }
      break;
    }
    case K::kMyPosition: {
      kvlrank::SPointSearchMyPostion p{clientId(c), rankingKey(c.gameId, c.mode, c.level, c.name)};
      std::vector<kvlrank::SRankRecord> out;
      if (manager_->SearchMyPostion(p, out) == kvlrank::kErrOk) {
        std::lock_guard guard(resultLock_);
        myPosition_.insert(myPosition_.end(), out.begin(), out.end());
      } else {
        TLOGW(kTag, "SearchMyPostion err, %s, %d", __FILE__, __LINE__);
      }
      break;
    }
    default:
      break;  // other kinds are not ranking commands
  }
}

// Compares each entry with the last accepted value, sends the improvements in one exchange, and
// records them only once that succeeded.
void CNetOper::setBestValues(NetOperCmd& c) {
  NetBestValueDb db;
  const bool haveDb = db.open(stage::FileUtils::instance().writableDir() + "NetBestValue.db");
  struct Remembered {
    bool insert;
    std::string hurdleKey;
    char prop;
    int value;
  };
  std::vector<Remembered> remembered;
  kvlrank::SPointSetParam p{clientId(c), {}};
  for (const auto& e : c.values) {
    const std::string name = fieldText(e.name, sizeof e.name);
    // The local key has no game id, unlike the service's: mode 1, level 3 and name "x" give
    // "1_3_x" here, and the ranking key puts the game id in front.
    const std::string hurdleKey = std::to_string(e.mode) + "_" + std::to_string(e.level) + "_" + name;
    const char pref = e.pref == '0' ? '0' : '1';
    NetBestValueDb::Row row;
    const auto found = haveDb ? db.find(hurdleKey, &row) : NetBestValueDb::Lookup::Failed;
    bool send = false;
    if (found == NetBestValueDb::Lookup::Missing) {
      send = true;
      remembered.push_back({true, hurdleKey, pref, e.value});
    } else if (found == NetBestValueDb::Lookup::Found) {
      // The direction stored in the row decides, and a tie is not sent: with '1' and 500 stored,
      // 501 goes out but 500 does not; with '0' and 40 stored, 39 does.
      if ((row.prop == '1' && row.bestValue < e.value) || (row.prop == '0' && row.bestValue > e.value)) {
        send = true;
        remembered.push_back({false, hurdleKey, row.prop, e.value});
      }
    } else {
      send = true;  // no record to consult: send, remember nothing
    }
    if (send) p.entries.push_back({e.value, rankingKey(c.gameId, e.mode, e.level, name), pref});
  }
  if (p.entries.empty()) return;
  std::vector<uint8_t> codes;
  if (manager_->SetMissionPoints(p, codes) != kvlrank::kErrOk) return;  // the same values go again next time
  // Entries get in here only after a lookup that worked, so the database is open whenever this
  // loop has something to write.
  for (const auto& r : remembered) {
    if (r.insert) db.insert(r.hurdleKey, r.prop, r.value);
    else db.update(r.hurdleKey, r.prop, r.value);
  }
}

// Challenge values skip the database: each entry is sent whether or not it beats an earlier one,
// and a failed exchange is not repeated.
void CNetOper::setDareValues(NetOperCmd& c) {
  kvlrank::SPointSetParam p{clientId(c), {}};
  for (const auto& e : c.values)
    p.entries.push_back({e.value, rankingKey(c.gameId, e.mode, e.level, fieldText(e.name, sizeof e.name)),
                         e.pref == '0' ? '0' : '1'});
  std::vector<uint8_t> codes;
  manager_->SetMissionPoints(p, codes);
}

std::optional<kvlrank::SRankResult> CNetOper::TakeScoreRank(int request) {
  std::lock_guard guard(resultLock_);
  auto it = scoreRanks_.find(request);
  if (it == scoreRanks_.end()) return std::nullopt;
  // Copied before the erase, which invalidates the iterator. Each answer can therefore be taken
  // once.
  auto r = it->second;
  scoreRanks_.erase(it);
  return r;
}

std::vector<kvlrank::SPointSearchRankResult> CNetOper::TakeBestValues() {
  std::lock_guard guard(resultLock_);
  return std::exchange(bestValues_, {});
}

std::vector<NetRankEntry> CNetOper::TakeRanks() {
  std::lock_guard guard(resultLock_);
  return std::exchange(ranks_, {});
}

std::vector<kvlrank::SRankRecord> CNetOper::TakeMyPosition() {
  std::lock_guard guard(resultLock_);
  return std::exchange(myPosition_, {});
}

}  // namespace ns_common
