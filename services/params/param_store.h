#pragma once
// The named parameters the parameter service answers, from "parameters.json" in the service's
// data folder, which an operator edits while the service runs (it is read again when it changes).
//
//   {"org.tessera.puzzle": {"rating_mode": "2", "interadtimes": "3"}, "*": {"...": "..."}}
//
// A package's own value wins over the "*" entry that every package shares. Numbers are answered
// as their decimal text. A file that is not such an object answers nothing (logged once per
// change).
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace paramsvc {

class ParamStore {
 public:
  explicit ParamStore(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> value(const std::string& package, const std::string& name);
  // Reads the file again now, changed or not (an edit that kept its size and time is seen too).
  void reload();

 private:
  void reloadIfChanged();

  std::string path_;
  std::mutex lock_;  // guards the members below
  long long stamp_ = -1;
  std::map<std::string, std::map<std::string, std::string>> values_;
};

}  // namespace paramsvc
