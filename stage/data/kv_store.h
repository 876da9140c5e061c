#pragma once
// The persistent key-value store: typed values under text keys.
//
// Durability: every set is committed before it returns, so it survives the process being killed
// right after; flush() additionally makes everything written so far survive a power loss. The
// store is never left half-written. Safe to call from any thread.
#include <memory>
#include <string>

namespace stage {

class KeyValueStore {
 public:
  // The app's store. open() must have been called once (the application does it at start-up
  // with a file in the writable directory); before that, reads give defaults and sets are dropped.
  static KeyValueStore& instance();

  // How patient open() is with a file it cannot open for writing although it is not damaged
  // (another process holds it, the disk is full, an I/O error).
  struct OpenPatience {
    int attempts = 3;
    int busyMs = 1000;      // each attempt's wait for another connection's lock
    int pauseMs = 250;      // between attempts
  };

  // What the last open() found.
  enum class Health {
    Closed,     // no store: never opened, closed, or no file could be made at that path
    Good,       // the file, read and written as usual
    Salvaged,   // the file was damaged: kept aside, and what still read was copied into a new one
    Unsaved,    // the file cannot be written now: what could be read of it is kept in memory, and
                // nothing set in this run reaches the file, which stays exactly as it was
  };
  struct OpenReport {
    Health health = Health::Closed;
    int valuesKept = 0;     // Salvaged and Unsaved: the values read from the file
    std::string keptAs;     // Salvaged: where the damaged file was put
    std::string why;        // Salvaged and Unsaved: SQLite's reason, for the log
  };

  // Opens (creating when absent) the store file; closes a store opened before. Only a file that
  // SQLite itself calls no database or corrupt is set aside (after its readable values are
  // salvaged into a new file); any other failure leaves the file untouched and, once the
  // attempts are spent, runs Unsaved. False when there is no store at all (Health::Closed).
  bool open(const std::string& path) { return open(path, OpenPatience{}); }
  bool open(const std::string& path, const OpenPatience& patience);
  void close();
  OpenReport openReport();

  int getInt(const std::string& key, int def = 0);
  bool getBool(const std::string& key, bool def = false);
  float getFloat(const std::string& key, float def = 0.f);
  double getDouble(const std::string& key, double def = 0.0);
  std::string getString(const std::string& key, const std::string& def = "");

  void setInt(const std::string& key, int value);
  void setBool(const std::string& key, bool value);
  void setFloat(const std::string& key, float value);
  void setDouble(const std::string& key, double value);
  void setString(const std::string& key, const std::string& value);

  bool has(const std::string& key);
  void remove(const std::string& key);
  void flush();

  // The stored value as the driver shows it: "int", "bool", "float", "double" or "string" in
  // type, the value as text; false when absent.
  bool rawValue(const std::string& key, std::string& type, std::string& text);

  KeyValueStore();
  ~KeyValueStore();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace stage
