#pragma once
// A tiny in-process host for the shell's tests: it answers the host methods a test sets, records
// every call the app makes (reachable or not), and gives the test a fresh key-value store in a
// temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"

namespace menutest {

struct HostCall {
  std::string cls, method;
  platform::HostArgs args;
};

class TestHost {
 public:
  TestHost() {
    auto& jni = CKvlJniHelper::getInstance();
    jni.clear();
    jni.setCallObserver([this](const std::string& cls, const std::string& method, const platform::HostArgs& args) {
      calls_.push_back({cls, method, args});
    });
  }
  ~TestHost() {
    auto& jni = CKvlJniHelper::getInstance();
    jni.setCallObserver({});
    jni.clear();
  }

  // The host answers method of cls with value (every call).
  void answer(const std::string& cls, const std::string& method, platform::HostValue value) {
    CKvlJniHelper::getInstance().registerMethod(cls, method, [value](const platform::HostArgs&) { return value; });
  }
  // The host has the method and answers nothing (a void method).
  void accept(const std::string& cls, const std::string& method) { answer(cls, method, platform::HostValue{}); }

  void setChannel(const std::string& c) { answer(platform::host::kUserApp, platform::host::method::kGetAppChannel, c); }
  void setVerType(const std::string& t) { answer(platform::host::kUserApp, platform::host::method::kGetAppVerType, t); }
  void setVersion(const std::string& v) { answer(platform::host::kUserApp, platform::host::method::kGetVersionName, v); }
  void setLocale(const std::string& l) { answer(platform::host::kUserApp, platform::host::method::kGetLocale, l); }
  void setOnlineParams(std::map<std::string, std::string> params) {
    CKvlJniHelper::getInstance().registerMethod(
        platform::host::kBaseActivityHelper, platform::host::method::kGetOnlineConfigParams,
        [params](const platform::HostArgs& args) -> platform::HostValue {
          const std::string key = args.empty() ? "" : platform::hostValueToString(args[0]);
          auto it = params.find(key);
          return it == params.end() ? std::string() : it->second;
        });
  }

  const std::vector<HostCall>& calls() const { return calls_; }
  void forgetCalls() { calls_.clear(); }
  std::vector<HostCall> callsOf(const std::string& method) const {
    std::vector<HostCall> out;
    for (const auto& c : calls_)
      if (c.method == method) out.push_back(c);
    return out;
  }
  // The texts of the toasts shown so far.
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto& c : callsOf(platform::host::method::kShowHint))
      out.push_back(c.args.empty() ? "" : platform::hostValueToString(c.args[0]));
    return out;
  }

 private:
  std::vector<HostCall> calls_;
};

// A key-value store and writable directory of its own, removed afterwards. The profile keeps its
// values cached for the whole process, so a test binary uses one store throughout (store()) and
// tests compare balances before and after.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessera-menu-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    dir_ = made ? made : "";
    stage::FileUtils::instance().setWritableDir(dir_);
    stage::KeyValueStore::instance().open(dir_ + "/store.db");
  }
  ~TempStore() {
    stage::KeyValueStore::instance().close();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

inline TempStore& store() {
  static TempStore s;
  return s;
}

}  // namespace menutest
