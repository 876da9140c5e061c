#include "stage/data/kv_store_sqlite.h"

#include <cstdint>

namespace stage::kvsqlite {

namespace {

Opened failed(sqlite3*& db, int rc, const std::string& why) {
  Opened o;
  o.rc = rc & 0xff;
  o.damaged = meansDamaged(o.rc);
  o.why = why;
  sqlite3_close_v2(db);
  db = nullptr;
  return o;
}

Opened failedStep(sqlite3*& db, const char* step) {
  const int rc = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
  return failed(db, rc, std::string(step) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// The first column of the first row of sql as text; false when the statement fails, with the
// connection's error left for failedStep.
bool firstText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    out = t ? reinterpret_cast<const char*>(t) : "";
  }
  sqlite3_finalize(st);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// A path as the path part of an SQLite file URI.
std::string uriPath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

bool meansDamaged(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

Opened openWritable(const std::string& path, int busyMs) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return failed(db, rc, std::string("open: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  sqlite3_busy_timeout(db, busyMs);
  // The check reads every page, so a file that is not a database, or a store with pages
  // missing or overwritten, shows here and not later in the middle of a game.
  std::string check;
  if (!firstText(db, "PRAGMA quick_check", check)) return failedStep(db, "quick_check");
  if (check != "ok") {
    Opened o = failed(db, SQLITE_CORRUPT, "quick_check: " + check);
    o.damaged = true;
    return o;
  }
  // SQLite answers with the mode it is in rather than failing when it cannot switch.
  std::string mode;
  if (!firstText(db, "PRAGMA journal_mode=WAL", mode)) return failedStep(db, "journal_mode");
  if (mode != "wal") return failed(db, SQLITE_CANTOPEN, "journal_mode: the file stays in " + mode + " mode");
  if (!exec(db, "PRAGMA synchronous=NORMAL")) return failedStep(db, "synchronous");
  if (!exec(db, kCreateTable)) return failedStep(db, "create table");
  Opened o;
  o.db = db;
  return o;
}

Opened openForReading(const std::string& path, bool immutable, int busyMs) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
  std::string name = path;
  if (immutable) {
    flags |= SQLITE_OPEN_URI;
    name = "file:" + uriPath(path) + "?immutable=1";
  }
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return failed(db, rc, std::string("open: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  sqlite3_busy_timeout(db, busyMs);
  // Without it SQLite refuses a whole file that is shorter than its header says, although the
  // pages before the cut read.
  exec(db, "PRAGMA writable_schema=ON");
  // A lock or a missing index shows on the first read; a damaged table is still worth opening,
  // since rows beyond its broken pages may read.
  std::string any;
  if (!firstText(db, "SELECT key FROM kv LIMIT 1", any) && !meansDamaged(sqlite3_errcode(db)))
    return failedStep(db, "read");
  Opened o;
  o.db = db;
  return o;
}

Opened openInMemory() {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return failed(db, rc, "open: out of memory");
  if (!exec(db, kCreateTable)) return failedStep(db, "create table");
  Opened o;
  o.db = db;
  return o;
}

int copyReadableRows(sqlite3* from, sqlite3* to, bool* readError) {
  if (readError) *readError = false;
  sqlite3_stmt* rows = nullptr;
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(from, "SELECT rowid, key, type, value FROM kv WHERE rowid > ?1 ORDER BY rowid", -1, &rows,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(to, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert,
                         nullptr) != SQLITE_OK) {
    if (readError) *readError = true;
    sqlite3_finalize(rows);
    sqlite3_finalize(insert);
    return 0;
  }
  exec(to, "BEGIN");
  int copied = 0;
  sqlite3_int64 after = 0;  // rows of an ordinary table are numbered from 1
  sqlite3_int64 stride = 1;
  // A broken page hides a stretch of row numbers; each try that reads nothing looks twice as far
  // on, so even a wide stretch costs a few dozen tries, and the tries are bounded in all.
  for (int tries = 0; tries < 512; ++tries) {
    sqlite3_bind_int64(rows, 1, after);
    bool progressed = false;
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
      after = sqlite3_column_int64(rows, 0);
      progressed = true;
      sqlite3_bind_value(insert, 1, sqlite3_column_value(rows, 1));
      sqlite3_bind_value(insert, 2, sqlite3_column_value(rows, 2));
      sqlite3_bind_value(insert, 3, sqlite3_column_value(rows, 3));
      if (sqlite3_step(insert) == SQLITE_DONE) ++copied;
      sqlite3_reset(insert);
      sqlite3_clear_bindings(insert);
    }
    sqlite3_reset(rows);
    if (rc == SQLITE_DONE) break;
    if (readError) *readError = true;
    if (progressed) stride = 1;
    if (after > INT64_MAX - stride) break;
    after += stride;
    if (stride < (INT64_MAX >> 1)) stride *= 2;
  }
  exec(to, "COMMIT");
  sqlite3_finalize(rows);
  sqlite3_finalize(insert);
  return copied;
}

}  // namespace stage::kvsqlite
