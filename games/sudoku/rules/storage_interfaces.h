#pragma once
// What the Sudoku rules need from the outside world, as small interfaces the game adapts to the
// engine: a typed key-value store (the engine's store, or a JSON key-value data file such as
// "ShuduCfg.dat" and "ShuduHisTm.dat"), whole files in the writable directory, and the level
// files (downloaded packs first, then the resources). The rules never touch a real file or store
// themselves, so every rule runs in tests and tools without an engine.
#include <optional>
#include <string>

namespace shudu {

class IKeyValueStore {
 public:
  virtual ~IKeyValueStore() = default;
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;
  // Makes what was set so far survive a restart of the app.
  virtual void Flush() = 0;
};

// Whole files in the engine's writable directory, by name relative to it.
class IWritableFiles {
 public:
  virtual ~IWritableFiles() = default;
  // The whole content; nothing when the file does not exist or cannot be read.
  virtual std::optional<std::string> Read(const std::string& name) = 0;
  // Replaces the file with these bytes (creating it); false when it cannot be written.
  virtual bool Write(const std::string& name, const std::string& bytes) = 0;
  virtual bool Remove(const std::string& name) = 0;
};

// The level files of the game.
class ILevelFileSource {
 public:
  virtual ~ILevelFileSource() = default;
  // A file of the downloaded packs: relPath inside the folder "shudu_update" of the writable
  // directory. Nothing when absent.
  virtual std::optional<std::string> ReadUpdateFile(const std::string& relPath) = 0;
  // A file found through the resource search list (the first folder holding it wins).
  virtual std::optional<std::string> ReadResourceFile(const std::string& relPath) = 0;
};

}  // namespace shudu
