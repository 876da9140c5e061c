#pragma once
// The record's store: the engine's key-value store (every set is committed at once, so a result
// survives the app being killed right after it).
#include "games/arithmetic/rules/records.h"

namespace susuan {

class EngineIntStore : public IIntStore {
 public:
  int GetInt(const std::string& key, int defaultValue) override;
  void SetInt(const std::string& key, int value) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  void SetBool(const std::string& key, bool value) override;
};

}  // namespace susuan
