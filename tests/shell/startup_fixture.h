#pragma once
// A start of the app inside the test process: a writable directory with its own key-value store,
// a resource root the test fills, the testing host, simulated time and a clean director.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kvl_jni_helper.h"
#include "platform/settings.h"
#include "platform/testing/testing_host.h"
#include "platform/zorvane_common.h"
#include "shell/startup.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "util/app_clock.h"

// A readable test name from a case's text ("zh_HK" -> "zh_HK", "" -> "empty").
inline std::string caseName(const std::string& text) {
  std::string out;
  for (char c : text) out += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return out.empty() ? "empty" : out;
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tessera-start-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    std::filesystem::create_directories(dir_ + "/data");
    std::filesystem::create_directories(dir_ + "/res");
    stage::FileUtils::instance().setWritableDir(dir_ + "/data");
    stage::FileUtils::instance().setResourceRoot(dir_ + "/res");
    stage::FileUtils::instance().setSearchPaths({});
    ASSERT_TRUE(kv().open(dir_ + "/data/store.db"));
    appclock::enableSimulated(kStart);
    platform::setSettings(platform::Settings{});
    stage::Director::instance().reset();
    zorvane::common::resetInitApp();
    unsetenv("TESSERA_HOST_ANSWERS");
    host().install(locale());
  }

  void TearDown() override {
    host().uninstall();
    stage::Director::instance().reset();
    // Objects made since the last frame wait in the frame's pool; a test ends between frames.
    stage::AutoreleasePool::instance().drain();
    zorvane::common::resetInitApp();
    kv().close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The host's locale for this test.
  virtual std::string locale() const { return "en_US"; }

  // A file below the resource root ("shudu_v4/zh/shudu.xml").
  void writeResource(const std::string& relative, const std::string& text) {
    const std::filesystem::path p = std::filesystem::path(dir_) / "res" / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  // What a later start of the app finds: the framework not yet started, no scene.
  void restartApp() {
    stage::Director::instance().reset();
    stage::AutoreleasePool::instance().drain();
    zorvane::common::resetInitApp();
  }

  // Folders as the search list keeps them (with a closing '/').
  static std::vector<std::string> asSearched(std::vector<std::string> folders) {
    for (auto& f : folders)
      if (!f.empty() && f.back() != '/') f += '/';
    return folders;
  }

  static stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }
  static platform::TestingHost& host() { return platform::TestingHost::instance(); }

  // 2026-03-10 12:00:00 UTC
  static constexpr int64_t kStart = 1773144000;
  std::string dir_;
};
