#pragma once
// A fresh writable directory with its own key-value store for each test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"

class ProfileDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tessera-profile-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    stage::FileUtils::instance().setWritableDir(dir_);
    ASSERT_TRUE(store().open(dir_ + "/store.db"));
  }

  void TearDown() override {
    store().close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static stage::KeyValueStore& store() { return stage::KeyValueStore::instance(); }

  // What the next start of the app finds: the store closed and opened again.
  void reopenStore() {
    store().close();
    ASSERT_TRUE(store().open(dir_ + "/store.db"));
  }

  std::string pathOf(const std::string& name) const { return dir_ + "/" + name; }

  std::string fileBytes(const std::string& name) const {
    std::ifstream in(pathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void writeFileBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(pathOf(name), std::ios::binary | std::ios::trunc) << bytes;
  }

  std::string dir_;
};
