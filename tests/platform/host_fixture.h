#pragma once
// What a host test needs: a writable directory with its own key-value store, simulated time, a
// clean director and host registry, and a captured log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kvl_jni_helper.h"
#include "platform/settings.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "util/app_clock.h"
#include "util/log.h"

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tessera-host-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    stage::FileUtils::instance().setWritableDir(dir_);
    ASSERT_TRUE(stage::KeyValueStore::instance().open(dir_ + "/store.db"));
    appclock::enableSimulated(kStart);
    platform::setSettings(platform::Settings{});
    tlog::setMinLevel(tlog::Level::Debug);
    tlog::setFile(logPath().c_str());
    stage::Director::instance().reset();
    CKvlJniHelper::getInstance().setCallObserver(nullptr);
    CKvlJniHelper::getInstance().clear();
  }

  void TearDown() override {
    CKvlJniHelper::getInstance().setCallObserver(nullptr);
    CKvlJniHelper::getInstance().clear();
    stage::Director::instance().reset();
    // Objects made since the last frame wait in the frame's pool; a test ends between frames.
    stage::AutoreleasePool::instance().drain();
    tlog::setFile("");
    tlog::setMinLevel(tlog::Level::Info);
    stage::KeyValueStore::instance().close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs frames of simulated time (posted host answers arrive at the next frame).
  void runFrames(int n) {
    for (int i = 0; i < n; ++i) {
      appclock::advanceMillis(1000.0 / 60.0);
      stage::Director::instance().frame(1.f / 60.f);
    }
  }
  void runSeconds(float s) { runFrames(static_cast<int>(s * 60.f + 0.5f)); }

  std::string logPath() const { return dir_ + "/test.log"; }
  std::string logText() const {
    std::ifstream in(logPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }

  // 2026-03-10 12:00:00 UTC
  static constexpr int64_t kStart = 1773144000;
  std::string dir_;
};
