/*
 * Looks up parameters in an in-memory copy of a JSON file and refreshes that copy when the file's
 * stamp differs from the last one seen. The public methods take the lock and then call
 * reloadIfChanged(), which takes none itself and so must run under theirs.
 */
#include "services/params/param_store.h"

#include <rapidjson/document.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "util/json_reader.h"

namespace paramsvc {

void ParamStore::reloadIfChanged() {
  struct stat st{};
  const long long stamp = ::stat(path_.c_str(), &st) == 0
                              ? static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size
                              : 0;
  if (stamp == stamp_) return;
  // Stored before the parse, so a broken file is not parsed again on each look-up; as the old
  // values are cleared too, it answers nothing until its next change.
  stamp_ = stamp;
  values_.clear();
  if (stamp == 0) return;
  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  if (!jsonread::parse(text.str(), doc) || !doc.IsObject()) {
    std::fprintf(stderr, "tessera-server: %s is not a JSON object of packages; no parameters answered\n",
                 path_.c_str());
    return;
  }
  for (auto& pkg : doc.GetObject()) {
    if (!pkg.value.IsObject()) continue;
    auto& out = values_[pkg.name.GetString()];
    for (auto& kv : pkg.value.GetObject()) {
      // A value such as 1.5, true or a nested object fits neither branch and is left out, so its
      // look-up falls through to "*".
      if (kv.value.IsString()) out[kv.name.GetString()] = kv.value.GetString();
      else if (kv.value.IsInt64()) out[kv.name.GetString()] = std::to_string(kv.value.GetInt64());
    }
  }
}

void ParamStore::reload() {
  std::lock_guard guard(lock_);
  stamp_ = -1;
  reloadIfChanged();
}

std::optional<std::string> ParamStore::value(const std::string& package, const std::string& name) {
  std::lock_guard guard(lock_);
  reloadIfChanged();
  for (const std::string& which : {package, std::string("*")}) {
    auto p = values_.find(which);
    if (p == values_.end()) continue;
    auto v = p->second.find(name);
    if (v != p->second.end()) return v->second;
  }
  return std::nullopt;
}

}  // namespace paramsvc
