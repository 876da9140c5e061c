// The store is one SQLite database in WAL mode. Each set is its own committed transaction, so a
// value is in the write-ahead log before the call returns and survives the process dying; with
// synchronous=NORMAL the log is not fsynced per commit (cheap sets), and flush() checkpoints the
// log into the database with full syncs, which is what survives a power loss. SQLite never leaves
// the file half-written.
#include "stage/data/kv_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>

#include "stage/data/durable.h"
#include "stage/data/kv_store_sqlite.h"
#include "util/log.h"

namespace stage {

namespace {

// The tag on each log line written from this file.
const char* kTag = "KeyValueStore";

// Stored in the `type` column; the names are what rawValue reports.
enum class Kind { Int = 0, Bool = 1, Float = 2, Double = 3, String = 4 };

// The return after the switch covers a value outside the five enumerators. It counts as a string,
// which is also how load treats a type number it doesn't know.
const char* kindName(Kind k) {
  switch (k) {
    case Kind::Int: return "int";
    case Kind::Bool: return "bool";
    case Kind::Float: return "float";
    case Kind::Double: return "double";
    case Kind::String: return "string";
  }
  return "string";
}

// One stored value, read back with its type.
struct Stored {
  // kind decides which field load fills: i for Int and Bool, d for Float and Double, s for String.
  // The other fields keep their defaults, so readers must switch on kind before touching a value.
  Kind kind = Kind::String;
  long long i = 0;
  double d = 0.0;
  std::string s;
};

template <class T>
std::string shortestText(T v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
#if defined(__cpp_lib_to_chars) || !defined(__EMSCRIPTEN__)
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
#else
  // The web build's C++ library has no floating-point to_chars: the shortest of the printf
  // texts that reads back the same value.
  for (int digits = std::numeric_limits<T>::digits10; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
    if (T(std::strtod(buf, nullptr)) == v) break;
  }
  return buf;
#endif
}

// Text made only of blanks gives an empty string, which both parsers below reject.
std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Succeeds only when the whole trimmed text is one decimal integer that fits 64 bits; "12.5" stops
// at the dot and fails. out is left alone on failure.
bool parseLong(const std::string& text, long long& out) {
  std::string t = trimmed(text);
  if (t.empty()) return false;
  // strtoll reports overflow only through errno and doesn't clear it on success, so an old error
  // would otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (errno != 0 || end == t.c_str() || *end != '\0') return false;
  out = v;
  return true;
}

// Overflow isn't an error here: "1e999" yields infinity, which doubleToInt then clamps to INT_MAX.
bool parseDouble(const std::string& text, double& out) {
  std::string t = trimmed(text);
  if (t.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0') return false;
  out = v;
  return true;
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
// negative number.
int clampToInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Casting a double outside the int range is undefined behaviour, so NaN and both ends are handled
// before the cast. What remains is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
int doubleToInt(double d, int def) {
  if (std::isnan(d)) return def;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}

}  // namespace

struct KeyValueStore::Impl {
  std::mutex mutex;
  sqlite3* db = nullptr;
  sqlite3_stmt* getStmt = nullptr;
  sqlite3_stmt* setStmt = nullptr;
  sqlite3_stmt* delStmt = nullptr;
  std::string path;
  KeyValueStore::OpenReport report;

  // Runs without taking the mutex, so no other thread may still be using the store when it is
  // destroyed.
  ~Impl() { closeLocked(); }

  // Statements go first, because a connection with unfinalized statements would stay alive after
  // sqlite3_close_v2. Finalizing a null statement does nothing, so this also cleans up after an
  // open that failed halfway.
  void closeLocked() {
    if (!db) return;
    sqlite3_finalize(getStmt);
    sqlite3_finalize(setStmt);
    sqlite3_finalize(delStmt);
    getStmt = setStmt = delStmt = nullptr;
    // Folds the log back into the database so the store is one file at rest.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close_v2(db);
    db = nullptr;
  }

  // Takes over an open connection: its statements, and what the open found.
  bool adopt(sqlite3* opened, KeyValueStore::Health health) {
    db = opened;
    const bool ok = prepare("SELECT type, value FROM kv WHERE key = ?1", &getStmt) &&
                    prepare("INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", &setStmt) &&
                    prepare("DELETE FROM kv WHERE key = ?1", &delStmt);
    if (!ok) {
      closeLocked();
      report = {};
      return false;
    }
    report.health = health;
    return true;
  }

  bool openFile(const std::string& file, const KeyValueStore::OpenPatience& patience);
  bool salvage(const std::string& why, const KeyValueStore::OpenPatience& patience);
  bool runUnsaved(const std::string& why, const std::string& from, const KeyValueStore::OpenPatience& patience);

  bool prepare(const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v2(db, sql, -1, stmt, nullptr) != SQLITE_OK) {
      TLOGE(kTag, "%s: cannot prepare %s: %s", path.c_str(), sql, sqlite3_errmsg(db));
      return false;
    }
    return true;
  }

  // Returns false for a closed store, an absent key and a failed read alike, so callers fall back
  // to their default in all three cases. Only the failed read is logged.
  bool load(const std::string& key, Stored& out) {
    if (!db) return false;
    sqlite3_bind_text(getStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = false;
    int rc = sqlite3_step(getStmt);
    if (rc == SQLITE_ROW) {
      found = true;
      int kind = sqlite3_column_int(getStmt, 0);
      // The number comes from the file, so it is checked before it becomes a Kind; an unknown one
      // is read as text.
      out.kind = (kind >= 0 && kind <= 4) ? static_cast<Kind>(kind) : Kind::String;
      int colType = sqlite3_column_type(getStmt, 1);
      switch (out.kind) {
        case Kind::Int:
        case Kind::Bool:
          out.i = sqlite3_column_int64(getStmt, 1);
          break;
        case Kind::Float:
        case Kind::Double:
          // SQLite keeps a NaN as NULL.
          out.d = colType == SQLITE_NULL ? std::nan("") : sqlite3_column_double(getStmt, 1);
          break;
        case Kind::String: {
          // The text must be fetched before its length, because fetching may convert the value and
          // change its byte count. Using the length keeps zero bytes inside the string.
          const unsigned char* t = sqlite3_column_text(getStmt, 1);
          int n = sqlite3_column_bytes(getStmt, 1);
          out.s.assign(t ? reinterpret_cast<const char*>(t) : "", t ? static_cast<size_t>(n) : 0);
          break;
        }
      }
    } else if (rc != SQLITE_DONE) {
      TLOGE(kTag, "%s: reading \"%s\" failed: %s", path.c_str(), key.c_str(), sqlite3_errmsg(db));
    }
    // A SELECT that isn't reset keeps its read transaction open, which would hold up checkpoints,
    // and it couldn't be bound again. Clearing the bindings also frees the copied key.
    sqlite3_reset(getStmt);
    sqlite3_clear_bindings(getStmt);
    return found;
  }

  // Binds the value (already bound at index 3 by the caller) and runs the statement as its own
  // transaction; autocommit makes it durable against a crash when step returns.
  void store(const std::string& key, Kind kind) {
    sqlite3_bind_text(setStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(setStmt, 2, static_cast<int>(kind));
    int rc = sqlite3_step(setStmt);
    if (rc != SQLITE_DONE) {
      TLOGE(kTag, "%s: writing \"%s\" failed: %s", path.c_str(), key.c_str(), sqlite3_errmsg(db));
    } else {
      announceDurableWrite();
    }
    sqlite3_reset(setStmt);
    sqlite3_clear_bindings(setStmt);
  }
};

// Built on first use, with initialization that C++ makes thread-safe, and destroyed at program
// exit, which closes the database.
KeyValueStore& KeyValueStore::instance() {
  static KeyValueStore store;
  return store;
}

// Impl exists from the start, so the methods can take its mutex before open has been called.
KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
KeyValueStore::~KeyValueStore() = default;

namespace {

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// Beside the file, a name no earlier damaged copy has taken.
std::string freeAsideName(const std::string& path) {
  std::string name = path + ".damaged";
  for (int n = 2; fileExists(name) && n < 100; ++n) name = path + ".damaged-" + std::to_string(n);
  return name;
}

// Moves a database file with its log; the shared-memory index is derived and simply dropped.
bool moveStore(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  if (fileExists(from + "-wal")) std::rename((from + "-wal").c_str(), (to + "-wal").c_str());
  std::remove((from + "-shm").c_str());
  return true;
}

}  // namespace

bool KeyValueStore::Impl::openFile(const std::string& file, const KeyValueStore::OpenPatience& patience) {
  path = file;
  report = {};
  const int attempts = patience.attempts < 1 ? 1 : patience.attempts;
  kvsqlite::Opened o;
  for (int i = 0; i < attempts; ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(patience.pauseMs));
    o = kvsqlite::openWritable(file, patience.busyMs);
    if (o.db) return adopt(o.db, Health::Good);
    if (o.damaged) return salvage(o.why, patience);
    TLOGW(kTag, "%s cannot be opened for writing (try %d of %d): %s", file.c_str(), i + 1, attempts, o.why.c_str());
  }
  // The file may well be sound: a full disk, an I/O error or another process in the way says
  // nothing about it, so it stays where it is, untouched.
  return runUnsaved(o.why, file, patience);
}

bool KeyValueStore::Impl::salvage(const std::string& why, const KeyValueStore::OpenPatience& patience) {
  const std::string aside = freeAsideName(path);
  if (!moveStore(path, aside)) {
    TLOGE(kTag, "%s is damaged (%s) but cannot be moved aside", path.c_str(), why.c_str());
    return runUnsaved(why, path, patience);
  }
  kvsqlite::Opened fresh = kvsqlite::openWritable(path, patience.busyMs);
  if (!fresh.db) {
    // No new store can be made here now; the damaged one goes back, so the next start finds it.
    for (const char* part : {"", "-wal", "-shm"}) std::remove((path + part).c_str());
    moveStore(aside, path);
    TLOGE(kTag, "%s is damaged (%s) and no new store can be made: %s", path.c_str(), why.c_str(), fresh.why.c_str());
    return runUnsaved(why, path, patience);
  }
  int kept = 0;
  for (bool immutable : {false, true}) {
    kvsqlite::Opened from = kvsqlite::openForReading(aside, immutable, patience.busyMs);
    if (!from.db) continue;
    kept = kvsqlite::copyReadableRows(from.db, fresh.db);
    sqlite3_close_v2(from.db);
    if (kept > 0) break;
  }
  TLOGE(kTag, "%s was damaged (%s); kept as %s, and %d values that still read went into a new store", path.c_str(),
        why.c_str(), aside.c_str(), kept);
  if (!adopt(fresh.db, Health::Salvaged)) return false;
  report.valuesKept = kept;
  report.keptAs = aside;
  report.why = why;
  return true;
}

bool KeyValueStore::Impl::runUnsaved(const std::string& why, const std::string& from,
                                     const KeyValueStore::OpenPatience& patience) {
  if (!fileExists(from)) {
    TLOGE(kTag, "no store can be made at %s: %s", from.c_str(), why.c_str());
    report.why = why;
    return false;
  }
  kvsqlite::Opened memory = kvsqlite::openInMemory();
  if (!memory.db) return false;
  int kept = 0;
  // Through SQLite's locks and log first, which sees the latest values; straight from the main
  // file when that cannot be read (a lock held, no room for the log's index).
  for (bool immutable : {false, true}) {
    kvsqlite::Opened source = kvsqlite::openForReading(from, immutable, patience.busyMs);
    if (!source.db) {
      TLOGW(kTag, "%s cannot be read%s: %s", from.c_str(), immutable ? " directly" : "", source.why.c_str());
      continue;
    }
    bool readError = false;
    kept = kvsqlite::copyReadableRows(source.db, memory.db, &readError);
    sqlite3_close_v2(source.db);
    if (kept > 0 || !readError) break;
  }
  TLOGE(kTag, "%s cannot be written (%s); running on the %d values read from it, and nothing set now is saved",
        from.c_str(), why.c_str(), kept);
  if (!adopt(memory.db, Health::Unsaved)) return false;
  report.valuesKept = kept;
  report.why = why;
  return true;
}

bool KeyValueStore::open(const std::string& path, const OpenPatience& patience) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->closeLocked();
  return impl_->openFile(path, patience);
}

KeyValueStore::OpenReport KeyValueStore::openReport() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->report;
}

void KeyValueStore::close() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->closeLocked();
  impl_->report = {};
}

// Converts whatever type is stored. Text is tried as an integer, then as a number, then as true or
// false: "2.7" gives 2, and text with 30 digits overflows parseLong but clamps to INT_MAX through
// parseDouble.
int KeyValueStore::getInt(const std::string& key, int def) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Stored v;
  if (!impl_->load(key, v)) return def;
  switch (v.kind) {
    case Kind::Int:
    case Kind::Bool: return clampToInt(v.i);
    case Kind::Float:
    case Kind::Double: return doubleToInt(v.d, def);
    case Kind::String: {
      long long n;
      if (parseLong(v.s, n)) return clampToInt(n);
      double d;
      if (parseDouble(v.s, d)) return doubleToInt(d, def);
      if (trimmed(v.s) == "true") return 1;
      if (trimmed(v.s) == "false") return 0;
      return def;
    }
  }
  return def;
}

// Stored numbers are true when nonzero and a stored NaN is false. Text that is neither a number
// nor true or false gives the default.
bool KeyValueStore::getBool(const std::string& key, bool def) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Stored v;
  if (!impl_->load(key, v)) return def;
  switch (v.kind) {
    case Kind::Int:
    case Kind::Bool: return v.i != 0;
    case Kind::Float:
    case Kind::Double: return !std::isnan(v.d) && v.d != 0.0;
    case Kind::String: {
      std::string t = trimmed(v.s);
      if (t == "true") return true;
      if (t == "false") return false;
      double d;
      if (parseDouble(t, d)) return d != 0.0;
      return def;
    }
  }
  return def;
}

namespace {
// Shared by getFloat and getDouble. The default is used only for text that isn't a number; a
// stored NaN is returned as NaN.
double readAsDouble(const Stored& v, double def) {
  switch (v.kind) {
    case Kind::Int:
    case Kind::Bool: return static_cast<double>(v.i);
    case Kind::Float:
    case Kind::Double: return v.d;
    case Kind::String: {
      double d;
      if (parseDouble(v.s, d)) return d;
      return def;
    }
  }
  return def;
}
}  // namespace

float KeyValueStore::getFloat(const std::string& key, float def) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Stored v;
  if (!impl_->load(key, v)) return def;
  return static_cast<float>(readAsDouble(v, def));
}

double KeyValueStore::getDouble(const std::string& key, double def) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Stored v;
  if (!impl_->load(key, v)) return def;
  return readAsDouble(v, def);
}

namespace {
// Used by getString and rawValue, so both show a value the same way.
std::string asText(const Stored& v) {
  switch (v.kind) {
    case Kind::Int: return std::to_string(v.i);
    case Kind::Bool: return v.i ? "true" : "false";
    // Narrowed back to float first, so that shortestText finds the short float form.
    case Kind::Float: return shortestText(static_cast<float>(v.d));
    case Kind::Double: return shortestText(v.d);
    case Kind::String: return v.s;
  }
  return v.s;
}
}  // namespace

std::string KeyValueStore::getString(const std::string& key, const std::string& def) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Stored v;
  if (!impl_->load(key, v)) return def;
  return asText(v);
}

void KeyValueStore::setInt(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  // The value is bound before store is called, and without a database there is no statement to
  // bind to.
  if (!impl_->db) return;
  sqlite3_bind_int64(impl_->setStmt, 3, value);
  impl_->store(key, Kind::Int);
}

void KeyValueStore::setBool(const std::string& key, bool value) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!impl_->db) return;
  sqlite3_bind_int64(impl_->setStmt, 3, value ? 1 : 0);
  impl_->store(key, Kind::Bool);
}

void KeyValueStore::setFloat(const std::string& key, float value) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!impl_->db) return;
  // Widening to double is exact, so the float reads back bit for bit.
  sqlite3_bind_double(impl_->setStmt, 3, static_cast<double>(value));
  impl_->store(key, Kind::Float);
}

void KeyValueStore::setDouble(const std::string& key, double value) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!impl_->db) return;
  sqlite3_bind_double(impl_->setStmt, 3, value);
  impl_->store(key, Kind::Double);
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!impl_->db) return;
  sqlite3_bind_text(impl_->setStmt, 3, value.data(), static_cast<int>(value.size()),
                    SQLITE_TRANSIENT);
  impl_->store(key, Kind::String);
}

// Reads the whole value to answer, so for a long string it costs as much as getting it.
bool KeyValueStore::has(const std::string& key) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Stored v;
  return impl_->load(key, v);
}

void KeyValueStore::remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!impl_->db) return;
  sqlite3_stmt* st = impl_->delStmt;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) {
    TLOGE(kTag, "%s: removing \"%s\" failed: %s", impl_->path.c_str(), key.c_str(),
          sqlite3_errmsg(impl_->db));
  } else {
    announceDurableWrite();
  }
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
}

void KeyValueStore::flush() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!impl_->db) return;
  // A checkpoint syncs the log, copies it into the database and syncs the database.
  int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    TLOGE(kTag, "%s: flush failed: %s", impl_->path.c_str(), sqlite3_errmsg(impl_->db));
  }
}

// type and text are left unchanged when the key is absent.
bool KeyValueStore::rawValue(const std::string& key, std::string& type, std::string& text) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Stored v;
  if (!impl_->load(key, v)) return false;
  type = kindName(v.kind);
  text = asText(v);
  return true;
}

}  // namespace stage
