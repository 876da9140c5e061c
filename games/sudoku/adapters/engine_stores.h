#pragma once
// The rules' storage interfaces over the engine and the framework: the engine's key-value store,
// the JSON key-value data files ("ShuduCfg.dat", "ShuduHisTm.dat"), whole files in the writable
// directory and the level files (downloaded packs in "shudu_update", then the resources).
#include <optional>
#include <string>

#include "games/sudoku/rules/storage_interfaces.h"

namespace shudu {

class EngineKeyValueStore : public IKeyValueStore {
 public:
  int GetInt(const std::string& key, int defaultValue) override;
  void SetInt(const std::string& key, int value) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  void SetBool(const std::string& key, bool value) override;
  void Flush() override;
};

// One JSON key-value data file of the writable directory; booleans are kept as 0 and 1.
class DataFileStore : public IKeyValueStore {
 public:
  explicit DataFileStore(std::string fileName) : fileName_(std::move(fileName)) {}
  int GetInt(const std::string& key, int defaultValue) override;
  void SetInt(const std::string& key, int value) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  void SetBool(const std::string& key, bool value) override;
  void Flush() override;

 private:
  std::string fileName_;
};

// Files directly in the writable directory. A name that is empty, absolute or climbs out of the
// directory is refused. Writes replace the file as a whole (temporary file, then rename).
class WritableDirFiles : public IWritableFiles {
 public:
  std::optional<std::string> Read(const std::string& name) override;
  bool Write(const std::string& name, const std::string& bytes) override;
  bool Remove(const std::string& name) override;
  // Full path of a name, or "" when the name is refused.
  static std::string PathOf(const std::string& name);
};

// Level files: relPath inside "shudu_update" of the writable directory, or through the resource
// search list.
class EngineLevelSource : public ILevelFileSource {
 public:
  std::optional<std::string> ReadUpdateFile(const std::string& relPath) override;
  std::optional<std::string> ReadResourceFile(const std::string& relPath) override;
};

// Installs the adapters above as the stores of the rules (once; later calls change nothing).
void InstallEngineStores();

}  // namespace shudu
