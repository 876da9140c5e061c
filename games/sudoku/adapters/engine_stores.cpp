/*
 * Connects the sudoku rules to the storage of the engine and the framework. Key-value calls pass
 * straight through to the engine's shared store or to a named data file, while file calls first
 * check the name and then work below the writable directory or through the resource lookup.
 * InstallEngineStores creates the adapters and gives their addresses to the rules.
 */
#include "games/sudoku/adapters/engine_stores.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "framework/common_data_manager.h"
#include "games/sudoku/rules/sudoku_keys.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "stage/data/atomic_file.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"

namespace shudu {

namespace {

// Checks the name part by part between slashes. "a/b.dat" passes; "/a", "a//b" and "../a" are
// refused. The loop runs while start <= size so that "a/" is refused too, for the empty part after
// its last slash.
bool SafeRelative(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// A file that cannot be opened or fails while being read gives nullopt, whereas an empty file
// gives an empty string, so callers can tell the two apart.
std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

// The data object is looked up by file name on each call, so the adapters hold only the name and
// no pointer.
ns_common::CComonGameData* Data(const std::string& file) {
  return ns_common::CCommonDataManager::GetInstance()->GetCommonData(file);
}

}  // namespace

int EngineKeyValueStore::GetInt(const std::string& key, int defaultValue) {
  return stage::KeyValueStore::instance().getInt(key, defaultValue);
}
void EngineKeyValueStore::SetInt(const std::string& key, int value) {
  stage::KeyValueStore::instance().setInt(key, value);
}
bool EngineKeyValueStore::GetBool(const std::string& key, bool defaultValue) {
  return stage::KeyValueStore::instance().getBool(key, defaultValue);
}
void EngineKeyValueStore::SetBool(const std::string& key, bool value) {
  stage::KeyValueStore::instance().setBool(key, value);
}
void EngineKeyValueStore::Flush() { stage::KeyValueStore::instance().flush(); }

int DataFileStore::GetInt(const std::string& key, int defaultValue) {
  return Data(fileName_)->GetIntForkey(key, defaultValue);
}
void DataFileStore::SetInt(const std::string& key, int value) {
  Data(fileName_)->SetIntForKey(key, value);
}
bool DataFileStore::GetBool(const std::string& key, bool defaultValue) {
  // The default goes through the same 0 and 1 form as stored values, and a stored number other
  // than 0 reads as true.
  return Data(fileName_)->GetIntForkey(key, defaultValue ? 1 : 0) != 0;
}
void DataFileStore::SetBool(const std::string& key, bool value) {
  Data(fileName_)->SetIntForKey(key, value ? 1 : 0);
}
void DataFileStore::Flush() { Data(fileName_)->Flush(); }

std::string WritableDirFiles::PathOf(const std::string& name) {
  if (!SafeRelative(name)) return "";
  return stage::FileUtils::instance().writableDir() + name;
}

std::optional<std::string> WritableDirFiles::Read(const std::string& name) {
  const std::string path = PathOf(name);
  if (path.empty()) return std::nullopt;
  return ReadWhole(path);
}

bool WritableDirFiles::Write(const std::string& name, const std::string& bytes) {
  const std::string path = PathOf(name);
  if (path.empty()) return false;
  return stage::writeFileAtomically(path, bytes).ok;
}

// False can mean a refused name or a failed removal, which includes a file that was not there.
bool WritableDirFiles::Remove(const std::string& name) {
  const std::string path = PathOf(name);
  return !path.empty() && std::remove(path.c_str()) == 0;
}

std::optional<std::string> EngineLevelSource::ReadUpdateFile(const std::string& relPath) {
  // The check comes before the folder is put in front, so a path with ".." cannot lead out of the
  // update folder.
  if (!SafeRelative(relPath)) return std::nullopt;
  return ReadWhole(stage::FileUtils::instance().writableDir() + g_ShuduUpdateDir + "/" + relPath);
}

std::optional<std::string> EngineLevelSource::ReadResourceFile(const std::string& relPath) {
  if (!SafeRelative(relPath)) return std::nullopt;
  std::string out;
  // Reads through the engine's file lookup instead of a fixed path, because a resource may lie in
  // different places of the search list.
  if (!stage::FileUtils::instance().readFile(relPath, out)) return std::nullopt;
  return out;
}

// The adapters are function statics because the rules receive their addresses: they are built on
// the first call and outlive it. config and bestTimes have the same type, so swapping them in the
// list would still compile but mix up the two files.
void InstallEngineStores() {
  static EngineKeyValueStore keyValues;
  static DataFileStore config(kConfigFile);
  static DataFileStore bestTimes(kBestTimeFile);
  static WritableDirFiles files;
  static EngineLevelSource levels;
  InstallSudokuServices({&keyValues, &config, &bestTimes, &files, &levels});
}

}  // namespace shudu
