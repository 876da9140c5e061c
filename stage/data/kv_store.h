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

  // Opens (creating when absent) the store file; closes a store opened before.
  bool open(const std::string& path);
  void close();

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
