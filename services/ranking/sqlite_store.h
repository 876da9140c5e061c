#pragma once
// The embedded store: SQLite in write-ahead-log mode for durability, every read answered from
// the in-memory index that is loaded at start. One service instance owns the file.
//
// A write is acknowledged once its transaction is in the log, which survives the process being
// killed. Moving the log into the database file (a checkpoint, which waits on the disk) happens
// on a thread of its own, so no write and no read ever waits for the disk: readers wait only
// while a committed change is put into the index.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "services/ranking/rank_index.h"
#include "services/ranking/ranking_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rankingsvc {

class SqliteStore : public RankingStore {
 public:
  // Opens (or creates) the database; nullptr with *error set when it cannot be used.
  static std::unique_ptr<SqliteStore> open(const std::string& path, std::string* error);
  ~SqliteStore() override;

  int32_t createUser(int32_t gameId, const std::string& deviceId) override;
  Ownership owner(int32_t userId, int32_t gameId, const std::string& deviceId) override;
  bool renameUser(int32_t userId, const std::string& name) override;
  std::optional<std::string> userName(int32_t userId) override;
  bool setPoints(int32_t userId, const std::string& key, int32_t value, char pref) override;
  std::optional<RankCounts> rankOnce(const std::string& key, int32_t value) override;
  std::optional<UserStanding> standing(int32_t userId, const std::string& key) override;
  std::optional<std::vector<RankRecord>> range(const std::string& key, int32_t firstRank, int32_t count) override;
  int32_t fixReferee(int32_t userId, int32_t refereeId) override;
  std::optional<int32_t> refereeCount(int32_t userId) override;
  bool ping() override;

 private:
  SqliteStore() = default;
  bool load(std::string* error);
  // Copies the log into the database file now and then, on a connection of its own.
  void checkpointLoop(std::string path);
  bool exec(const char* sql);
  std::unordered_map<const char*, sqlite3_stmt*>* cache() { return &prepared_; }

  struct User {
    std::string deviceKey;  // "game/device" that registered this id
    std::string name;
    int32_t referee = 0;  // the referring player's id; 0 none
  };

  // Writers take writeLock_ for the whole change (deciding, writing the database, updating the
  // memory below), and lock_ exclusively only for the last step; readers take lock_ shared. So
  // a writer may read the memory without lock_: nobody else changes it meanwhile.
  std::mutex writeLock_;    // guards db_ and prepared_; one writer at a time
  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> prepared_;  // kept statements, by their text
  std::shared_mutex lock_;  // guards everything below
  RankIndex index_;
  std::unordered_map<std::string, int32_t> devices_;  // "game/device" -> user id
  std::unordered_map<int32_t, User> users_;
  std::unordered_map<int32_t, int32_t> referrals_;    // referee id -> players who named them

  std::mutex checkpointLock_;
  std::condition_variable checkpointWake_;
  bool closing_ = false;  // under checkpointLock_
  std::thread checkpointer_;
};

}  // namespace rankingsvc
