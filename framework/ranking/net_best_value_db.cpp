/*
 * Stores one best value and its sort preference per ranking key in a SQLite table, using prepared
 * statements with bound values. open must succeed first, and it creates the table when it is
 * absent; until then lookups answer Failed and writes answer false. insert and update share one
 * helper that differs only in parameter order. A caller picks between them from the result of
 * find, since insert fails on a key that is already there.
 */
#include "framework/ranking/net_best_value_db.h"

#include <sqlite3.h>

#include "util/log.h"

namespace ns_common {
namespace {

constexpr const char* kTag = "NDK_OUTPUT";
constexpr const char* kCreate =
    "CREATE TABLE `NetBestValue` (`HurdleKey` TEXT,`Prop` CHAR,'BestValue' INTEGER,PRIMARY KEY(HurdleKey));";

}  // namespace

bool NetBestValueDb::open(const std::string& path) {
  // Reopening drops the earlier connection first, so its handle is not lost when db_ is
  // overwritten.
  close();
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    TLOGE(kTag, "sqlite3_open err %s, %d", __FILE__, __LINE__);
    // SQLite usually hands back a handle even when opening fails, and it still has to be closed.
    close();
    return false;
  }
  // A locked database is retried for up to about a second before a statement fails as busy.
  sqlite3_busy_timeout(db_, 1000);
  // kCreate has no IF NOT EXISTS, so running it on an existing table would be an error.
  if (tableExists()) return true;
  char* err = nullptr;
  if (sqlite3_exec(db_, kCreate, nullptr, nullptr, &err) != SQLITE_OK) {
    TLOGE(kTag, "sqlite3_exec err %s, %d", __FILE__, __LINE__);
    sqlite3_free(err);
    close();
    return false;
  }
  return true;
}

void NetBestValueDb::close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool NetBestValueDb::tableExists() {
  sqlite3_stmt* st = nullptr;
  bool exists = false;
  if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='NetBestValue'", -1,
                         &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    exists = sqlite3_column_int(st, 0) > 0;
  // Finalizing a null statement is a harmless no-op, so this also covers a failed prepare.
  sqlite3_finalize(st);
  return exists;
}

NetBestValueDb::Lookup NetBestValueDb::find(const std::string& hurdleKey, Row* row) {
  if (!db_) return Lookup::Failed;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "select * from NetBestValue where HurdleKey=?", -1, &st, nullptr) != SQLITE_OK) {
    TLOGE(kTag, "sqlite3_get_table err, %s, %d", __FILE__, __LINE__);
    return Lookup::Failed;
  }
  sqlite3_bind_text(st, 1, hurdleKey.data(), int(hurdleKey.size()), SQLITE_TRANSIENT);
  // Missing means the query ran and found no row; Failed means it could not be answered. row is
  // written only for Found.
  Lookup result = Lookup::Missing;
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    // The column numbers follow the order in kCreate: 0 is the key, 1 Prop, 2 BestValue. Changing
    // that order breaks these reads.
    const unsigned char* prop = sqlite3_column_text(st, 1);
    // A NULL, empty or unknown Prop reads as '1'.
    row->prop = prop && prop[0] == '0' ? '0' : '1';
    row->bestValue = sqlite3_column_int(st, 2);
    result = Lookup::Found;
  } else if (rc != SQLITE_DONE) {
    TLOGE(kTag, "sqlite3_get_table err, %s, %d", __FILE__, __LINE__);
    result = Lookup::Failed;
  }
  sqlite3_finalize(st);
  return result;
}

namespace {

bool run(sqlite3* db, const char* sql, const std::string& key, char prop, int value, bool keyFirst) {
  sqlite3_stmt* st = nullptr;
  if (!db || sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    TLOGE(kTag, "sqlite3_exec err %s, %d", __FILE__, __LINE__);
    return false;
  }
  const char p[2] = {prop, 0};
  // Parameters are numbered by their place in the SQL: insert has key 1, prop 2, value 3, while
  // update has prop 1, value 2, key 3. Changing either statement means changing this mapping.
  const int keyAt = keyFirst ? 1 : 3;
  const int propAt = keyFirst ? 2 : 1;
  const int valueAt = keyFirst ? 3 : 2;
  sqlite3_bind_text(st, keyAt, key.data(), int(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, propAt, p, 1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, valueAt, value);
  // Done means the statement ran, not that a row changed: an update whose key matches nothing also
  // returns true.
  const bool ok = sqlite3_step(st) == SQLITE_DONE;
  if (!ok) TLOGE(kTag, "sqlite3_exec err %s, %d", __FILE__, __LINE__);
  sqlite3_finalize(st);
  return ok;
}

}  // namespace

bool NetBestValueDb::insert(const std::string& hurdleKey, char prop, int value) {
  return run(db_, "insert into NetBestValue (HurdleKey,Prop, BestValue) values (?, ?, ?)", hurdleKey, prop, value,
             true);
}

bool NetBestValueDb::update(const std::string& hurdleKey, char prop, int value) {
  return run(db_, "update NetBestValue set Prop=?, BestValue=? where HurdleKey=?", hurdleKey, prop, value, false);
}

}  // namespace ns_common
