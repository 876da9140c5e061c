/*
 * Map-backed storage in which a lookup miss becomes the caller's default or an empty optional.
 * Contents live only as long as the object, and tests can alter the file maps directly through the
 * accessors.
 */
#include "games/sudoku/rules/memory_stores.h"

namespace shudu {

namespace {
// Returns a copy, so the text a caller holds survives a later overwrite or removal. An empty
// stored file is still found, unlike a missing one.
std::optional<std::string> Find(const std::map<std::string, std::string>& files,
                                const std::string& name) {
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}
}  // namespace

int MemoryKeyValueStore::GetInt(const std::string& key, int defaultValue) {
  auto it = ints_.find(key);
  return it == ints_.end() ? defaultValue : it->second;
}

// Integers and booleans sit in separate maps, so one key can hold both without either replacing
// the other.
void MemoryKeyValueStore::SetInt(const std::string& key, int value) { ints_[key] = value; }

bool MemoryKeyValueStore::GetBool(const std::string& key, bool defaultValue) {
  auto it = bools_.find(key);
  return it == bools_.end() ? defaultValue : it->second;
}

void MemoryKeyValueStore::SetBool(const std::string& key, bool value) { bools_[key] = value; }

std::optional<std::string> MemoryFiles::Read(const std::string& name) { return Find(files_, name); }

bool MemoryFiles::Write(const std::string& name, const std::string& bytes) {
  if (readOnly_) return false;
  files_[name] = bytes;
  return true;
}

bool MemoryFiles::Remove(const std::string& name) {
  if (readOnly_) return false;
  // False also when the name was not stored, not just in read-only mode.
  return files_.erase(name) > 0;
}

// Neither level map falls back to the other; ReadLevelResource decides the order.
std::optional<std::string> MemoryLevelSource::ReadUpdateFile(const std::string& relPath) {
  return Find(update_, relPath);
}

std::optional<std::string> MemoryLevelSource::ReadResourceFile(const std::string& relPath) {
  return Find(resources_, relPath);
}

}  // namespace shudu
