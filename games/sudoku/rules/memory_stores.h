#pragma once
// In-memory forms of the storage interfaces: for the level tool, for previews that must not touch
// the player's data, and for tests that inspect or damage what was stored.
#include <map>
#include <optional>
#include <string>

#include "games/sudoku/rules/storage_interfaces.h"

namespace shudu {

class MemoryKeyValueStore : public IKeyValueStore {
 public:
  int GetInt(const std::string& key, int defaultValue) override;
  void SetInt(const std::string& key, int value) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  void SetBool(const std::string& key, bool value) override;
  void Flush() override { ++flushes_; }

  bool Has(const std::string& key) const { return ints_.count(key) || bools_.count(key); }
  void Clear() {
    ints_.clear();
    bools_.clear();
  }
  int flushes() const { return flushes_; }

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
  int flushes_ = 0;
};

class MemoryFiles : public IWritableFiles {
 public:
  std::optional<std::string> Read(const std::string& name) override;
  bool Write(const std::string& name, const std::string& bytes) override;
  bool Remove(const std::string& name) override;

  std::map<std::string, std::string>& files() { return files_; }
  // While set, every write fails (a full disk or a read-only directory).
  void set_read_only(bool readOnly) { readOnly_ = readOnly; }

 private:
  std::map<std::string, std::string> files_;
  bool readOnly_ = false;
};

class MemoryLevelSource : public ILevelFileSource {
 public:
  std::optional<std::string> ReadUpdateFile(const std::string& relPath) override;
  std::optional<std::string> ReadResourceFile(const std::string& relPath) override;

  std::map<std::string, std::string>& update_files() { return update_; }
  std::map<std::string, std::string>& resource_files() { return resources_; }

 private:
  std::map<std::string, std::string> update_;
  std::map<std::string, std::string> resources_;
};

}  // namespace shudu
