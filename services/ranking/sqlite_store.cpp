#include "services/ranking/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace rankingsvc {
namespace {

// One prepared statement. Made once per text and kept (the texts are literals, so their address
// names them); each use resets it. Every use runs under the store's write lock.
class Statement {
 public:
  using Cache = std::unordered_map<const char*, sqlite3_stmt*>;
  Statement(sqlite3* db, const char* sql, Cache* cache = nullptr) : cache_(cache) {
    if (cache_) {
      auto& kept = (*cache_)[sql];
      if (!kept) sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr);
      st_ = kept;
    } else {
      sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
    }
  }
  ~Statement() {
    if (!cache_) {
      sqlite3_finalize(st_);
    } else if (st_) {
      sqlite3_reset(st_);
      sqlite3_clear_bindings(st_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return st_ != nullptr; }
  Statement& bind(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); return *this; }
  Statement& bind(int i, const std::string& v) {
    sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  int step() { return st_ ? sqlite3_step(st_) : SQLITE_ERROR; }
  int64_t integer(int col) { return sqlite3_column_int64(st_, col); }
  std::string text(int col) {
    const unsigned char* t = sqlite3_column_text(st_, col);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st_, col)) : std::string();
  }

 private:
  sqlite3_stmt* st_ = nullptr;
  Cache* cache_ = nullptr;
};

// The game id is all digits (with perhaps a minus), so the first slash ends it and device ids may
// contain slashes: game 1 with "2/a" gives "1/2/a", game 12 with "a" gives "12/a".
std::string deviceKey(int32_t gameId, const std::string& deviceId) {
  return std::to_string(gameId) + "/" + deviceId;
}

// How often the log is copied into the database file while writes come in. It also bounds what
// a power cut can take: a checkpoint first syncs the log to the disk.
constexpr auto kCheckpointEvery = std::chrono::milliseconds(250);
// A checkpoint running beside the writers leaves the frames written meanwhile, so under a steady
// stream of writes the log would never start over. When it held this many frames (64 MiB of
// 4 KiB pages), the few frames written since are copied with the writers held off, and the next
// write starts the log over from its beginning.
constexpr int kCatchUpFrames = 16384;
constexpr const char* kJournalLimit = "PRAGMA journal_size_limit=67108864";

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string* error) {
  std::unique_ptr<SqliteStore> s(new SqliteStore());
  if (sqlite3_open_v2(path.c_str(), &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    if (error) *error = "cannot open " + path + ": " + (s->db_ ? sqlite3_errmsg(s->db_) : "out of memory");
    return nullptr;
  }
  sqlite3_busy_timeout(s->db_, 2000);
  // synchronous=NORMAL: a commit is in the log once its call returns, which a killed process
  // keeps; the log is synced to the disk by every checkpoint, not by every commit.
  if (!s->exec("PRAGMA journal_mode=WAL") || !s->exec("PRAGMA synchronous=NORMAL") ||
      !s->exec("PRAGMA wal_autocheckpoint=0") || !s->exec(kJournalLimit) ||
      !s->exec("CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, game_id INTEGER NOT NULL,"
               " device_id TEXT NOT NULL, name TEXT NOT NULL, referee INTEGER NOT NULL DEFAULT 0,"
               " UNIQUE(game_id, device_id))") ||
      !s->exec("CREATE TABLE IF NOT EXISTS boards (key TEXT PRIMARY KEY, pref TEXT NOT NULL)") ||
      !s->exec("CREATE TABLE IF NOT EXISTS points (key TEXT NOT NULL, user_id INTEGER NOT NULL,"
               " value INTEGER NOT NULL, PRIMARY KEY(key, user_id))")) {
    if (error) *error = path + ": " + sqlite3_errmsg(s->db_);
    return nullptr;
  }
  if (!s->load(error)) return nullptr;
  s->checkpointer_ = std::thread([store = s.get(), path] { store->checkpointLoop(path); });
  return s;
}

SqliteStore::~SqliteStore() {
  {
    std::lock_guard guard(checkpointLock_);
    closing_ = true;
  }
  checkpointWake_.notify_all();
  if (checkpointer_.joinable()) checkpointer_.join();
  for (auto& [_, st] : prepared_) sqlite3_finalize(st);
  // The last connection to close copies the whole log into the database file.
  sqlite3_close(db_);
}

void SqliteStore::checkpointLoop(std::string path) {
  sqlite3* cp = nullptr;
  if (sqlite3_open_v2(path.c_str(), &cp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(cp);
    cp = nullptr;
    // Without a connection of its own the log would grow for good: the writers copy it again.
    std::lock_guard writers(writeLock_);
    exec("PRAGMA wal_autocheckpoint=1000");
  } else {
    sqlite3_busy_timeout(cp, 2000);
    // A connection takes the file for one in log mode only once it has read it.
    sqlite3_exec(cp, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(cp, kJournalLimit, nullptr, nullptr, nullptr);
  }
  std::unique_lock lock(checkpointLock_);
  while (!closing_) {
    checkpointWake_.wait_for(lock, kCheckpointEvery);
    if (closing_ || !cp) continue;
    lock.unlock();
    int frames = 0;
    if (sqlite3_wal_checkpoint_v2(cp, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr) == SQLITE_OK &&
        frames > kCatchUpFrames) {
      std::lock_guard writers(writeLock_);
      sqlite3_wal_checkpoint_v2(cp, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    lock.lock();
  }
  if (cp) sqlite3_close(cp);
}

bool SqliteStore::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool SqliteStore::load(std::string* error) {
  Statement users(db_, "SELECT id, game_id, device_id, name, referee FROM users");
  Statement points(db_, "SELECT p.key, b.pref, p.user_id, p.value FROM points p JOIN boards b ON b.key = p.key");
  if (!users.ok() || !points.ok()) {
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }
  while (users.step() == SQLITE_ROW) {
    const auto id = static_cast<int32_t>(users.integer(0));
    devices_[deviceKey(static_cast<int32_t>(users.integer(1)), users.text(2))] = id;
    User u{deviceKey(static_cast<int32_t>(users.integer(1)), users.text(2)), users.text(3),
           static_cast<int32_t>(users.integer(4))};
    if (u.referee) ++referrals_[u.referee];
    users_[id] = std::move(u);
  }
  while (points.step() == SQLITE_ROW) {
    const std::string pref = points.text(1);
    index_.load(points.text(0), pref.empty() ? '1' : pref[0], static_cast<int32_t>(points.integer(2)),
                static_cast<int32_t>(points.integer(3)));
  }
  return true;
}

int32_t SqliteStore::createUser(int32_t gameId, const std::string& deviceId) {
  const std::string dk = deviceKey(gameId, deviceId);
  {
    std::shared_lock guard(lock_);
    if (auto it = devices_.find(dk); it != devices_.end()) return it->second;
  }
  std::lock_guard writer(writeLock_);
  if (auto it = devices_.find(dk); it != devices_.end()) return it->second;  // registered meanwhile
  Statement ins(db_, "INSERT INTO users (game_id, device_id, name) VALUES (?, ?, ?)", cache());
  ins.bind(1, gameId).bind(2, deviceId).bind(3, std::string(kDefaultName));
  if (ins.step() != SQLITE_DONE) return 0;
  const auto id = static_cast<int32_t>(sqlite3_last_insert_rowid(db_));
  std::unique_lock guard(lock_);
  devices_[dk] = id;
  users_[id] = User{dk, kDefaultName, 0};
  return id;
}

Ownership SqliteStore::owner(int32_t userId, int32_t gameId, const std::string& deviceId) {
  std::shared_lock guard(lock_);
  auto it = users_.find(userId);
  return it != users_.end() && it->second.deviceKey == deviceKey(gameId, deviceId) ? Ownership::kOwner
                                                                                    : Ownership::kNotOwner;
}

bool SqliteStore::renameUser(int32_t userId, const std::string& name) {
  std::lock_guard writer(writeLock_);
  auto it = users_.find(userId);
  if (it == users_.end()) return false;
  Statement up(db_, "UPDATE users SET name = ? WHERE id = ?", cache());
  up.bind(1, name).bind(2, userId);
  if (up.step() != SQLITE_DONE) return false;
  std::unique_lock guard(lock_);
  it->second.name = name;
  return true;
}

std::optional<std::string> SqliteStore::userName(int32_t userId) {
  std::shared_lock guard(lock_);
  auto it = users_.find(userId);
  return it == users_.end() ? std::string(kDefaultName) : it->second.name;
}

bool SqliteStore::setPoints(int32_t userId, const std::string& key, int32_t value, char pref) {
  std::lock_guard writer(writeLock_);
  // The key's first preference holds for good.
  const bool newKey = index_.standing(key, 0).total == 0;
  const char fixed = newKey ? (pref == '0' ? '0' : '1') : index_.preference(key);
  const auto before = index_.standing(key, userId);
  if (before.rank > 0 && !(fixed == '1' ? value > before.value : value < before.value)) return true;
  Statement put(db_, "INSERT INTO points (key, user_id, value) VALUES (?, ?, ?)"
                     " ON CONFLICT(key, user_id) DO UPDATE SET value = excluded.value", cache());
  put.bind(1, key).bind(2, userId).bind(3, value);
  if (!newKey) {
    if (put.step() != SQLITE_DONE) return false;
  } else {
    // A new key's board and its first point land together or not at all.
    Statement begin(db_, "BEGIN IMMEDIATE", cache()), commit(db_, "COMMIT", cache());
    Statement board(db_, "INSERT INTO boards (key, pref) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET pref = excluded.pref",
                    cache());
    board.bind(1, key).bind(2, std::string(1, fixed));
    if (begin.step() != SQLITE_DONE || board.step() != SQLITE_DONE || put.step() != SQLITE_DONE ||
        commit.step() != SQLITE_DONE) {
      exec("ROLLBACK");
      return false;
    }
  }
  std::unique_lock guard(lock_);
  index_.offer(key, fixed, userId, value);
  return true;
}

std::optional<RankCounts> SqliteStore::rankOnce(const std::string& key, int32_t value) {
  std::shared_lock guard(lock_);
  return index_.counts(key, value);
}

std::optional<UserStanding> SqliteStore::standing(int32_t userId, const std::string& key) {
  std::shared_lock guard(lock_);
  return index_.standing(key, userId);
}

std::optional<std::vector<RankRecord>> SqliteStore::range(const std::string& key, int32_t firstRank, int32_t count) {
  std::shared_lock guard(lock_);
  auto out = index_.range(key, firstRank, count);
  for (auto& r : out) {
    auto it = users_.find(r.userId);
    r.name = it == users_.end() ? kDefaultName : it->second.name;
  }
  return out;
}

int32_t SqliteStore::fixReferee(int32_t userId, int32_t refereeId) {
  std::lock_guard writer(writeLock_);
  auto me = users_.find(userId);
  if (me == users_.end() || !users_.count(refereeId)) return 2;
  if (me->second.referee != 0) return 1;
  Statement up(db_, "UPDATE users SET referee = ? WHERE id = ? AND referee = 0", cache());
  up.bind(1, refereeId).bind(2, userId);
  if (up.step() != SQLITE_DONE) return -1;
  std::unique_lock guard(lock_);
  me->second.referee = refereeId;
  ++referrals_[refereeId];
  return 0;
}

std::optional<int32_t> SqliteStore::refereeCount(int32_t userId) {
  std::shared_lock guard(lock_);
  auto it = referrals_.find(userId);
  return it == referrals_.end() ? 0 : it->second;
}

bool SqliteStore::ping() {
  std::lock_guard writer(writeLock_);
  Statement probe(db_, "SELECT count(*) FROM boards", cache());
  return probe.step() == SQLITE_ROW;
}

}  // namespace rankingsvc
