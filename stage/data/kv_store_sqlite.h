#pragma once
// The SQLite side of opening the key-value store: opening a file for writing (and telling a file
// SQLite calls broken from a disk, a lock or a permission that is in the way), opening one only to
// read it, and copying the rows that still read from one store into another.
#include <sqlite3.h>

#include <string>

namespace stage::kvsqlite {

struct Opened {
  sqlite3* db = nullptr;     // null when the open failed
  int rc = SQLITE_OK;        // the primary result code of the step that failed
  bool damaged = false;      // SQLite blamed the file itself (not a database, corrupt, failed check)
  std::string why;           // SQLite's message, for the log
};

// The file for reading and writing: WAL mode, the kv table made when absent, after a quick check
// of the file. busyMs bounds the wait for another connection's lock.
Opened openWritable(const std::string& path, int busyMs);
// The file only to read: through SQLite's locks and log, or (immutable) straight from the main
// file, which needs no lock, no log and no space on the disk.
Opened openForReading(const std::string& path, bool immutable, int busyMs);
// A store that lives in memory only, with the kv table.
Opened openInMemory();

// Copies every row of from's kv table that reads into to's kv table, in one transaction of to,
// stepping over stretches of the table that do not read. Answers the number of rows copied;
// readError (when given) is set when some part of the table could not be read.
int copyReadableRows(sqlite3* from, sqlite3* to, bool* readError = nullptr);

// True for the primary result codes that mean the file is not a sound store.
bool meansDamaged(int rc);

}  // namespace stage::kvsqlite
