#include "framework/updates/check_update_levels.h"

#include "stage/data/kv_store.h"

namespace ns_common {
namespace {
CCheckUpdateLevels* g_instance = nullptr;
}  // namespace

CCheckUpdateLevels* CCheckUpdateLevels::Instance() {
  if (!g_instance) g_instance = new CCheckUpdateLevels();
  return g_instance;
}

void CCheckUpdateLevels::Destroy() {
  delete g_instance;
  g_instance = nullptr;
}

int CCheckUpdateLevels::CheckHasNewLevels(const std::string&, const std::string&) { return 0; }

int CCheckUpdateLevels::DownloadLevels(const std::string&) { return -1; }

int CCheckUpdateLevels::HasDownLoadlevels(const std::string& updateName) {
  return stage::KeyValueStore::instance().getInt(updateName + "_updateGetData", 0) == 1 ? 1 : 0;
}

}  // namespace ns_common
