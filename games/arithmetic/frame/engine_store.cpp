/*
 * Forwards each read and write of the record to the engine's single key-value store. The class
 * keeps no state, so all its objects share the same values, and defaults are passed on unchanged.
 */
#include "games/arithmetic/frame/engine_store.h"

#include "stage/data/kv_store.h"

namespace susuan {

int EngineIntStore::GetInt(const std::string& key, int defaultValue) {
  return stage::KeyValueStore::instance().getInt(key, defaultValue);
}
void EngineIntStore::SetInt(const std::string& key, int value) {
  stage::KeyValueStore::instance().setInt(key, value);
}
bool EngineIntStore::GetBool(const std::string& key, bool defaultValue) {
  return stage::KeyValueStore::instance().getBool(key, defaultValue);
}
void EngineIntStore::SetBool(const std::string& key, bool value) {
  stage::KeyValueStore::instance().setBool(key, value);
}

}  // namespace susuan
