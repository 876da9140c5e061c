// The rules' stores over the engine: files of the writable directory (whole replaces, names that
// cannot leave the directory), level files from the packs folder before the resources, the JSON
// data files and the key-value store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/common_data_manager.h"
#include "games/sudoku/adapters/engine_stores.h"
#include "games/sudoku/rules/level_source.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"

namespace shudu {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory tree and points the process-wide FileUtils singleton at it, so
// the stores resolve their names inside that tree. SetUp has to set all three locations again for
// each test, since the singleton outlives the fixture and would otherwise still name a directory
// that TearDown has deleted.
class EngineStores : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and not a
    // literal. It returns that same buffer, which is copied into dir_ before pattern goes out of
    // scope.
    std::string pattern = (fs::temp_directory_path() / "sudoku-stores-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    fs::create_directories(dir_ + "/data");
    fs::create_directories(dir_ + "/res/shudu_v4/pub/json_g9");
    stage::FileUtils::instance().setWritableDir(dir_ + "/data");
    stage::FileUtils::instance().setResourceRoot(dir_ + "/res");
    stage::FileUtils::instance().setSearchPaths({"shudu_v4/pub/"});
  }
  void TearDown() override {
    // The key-value database lives under dir_, so it is closed before the tree is deleted. This
    // runs after tests that never opened the store as well.
    stage::KeyValueStore::instance().close();
    fs::remove_all(dir_);
  }
  void Put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text can be read as soon as Put returns.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string dir_;
};

TEST_F(EngineStores, WritableFilesReplaceReadAndRemove) {
  WritableDirFiles files;
  EXPECT_FALSE(files.Read("shudu_hurdletick.sodu").has_value());
  // The explicit length keeps the zero byte. Built from the literal alone, the string would end at
  // "ab" and the test would not show that contents are binary.
  ASSERT_TRUE(files.Write("shudu_hurdletick.sodu", std::string("ab\0cd", 5)));
  EXPECT_EQ(files.Read("shudu_hurdletick.sodu"), std::string("ab\0cd", 5));
  ASSERT_TRUE(files.Write("shudu_hurdletick.sodu", "x"));
  EXPECT_EQ(files.Read("shudu_hurdletick.sodu"), "x");
  EXPECT_FALSE(fs::exists(dir_ + "/data/shudu_hurdletick.sodu.tmp")) << "no temporary file stays";
  EXPECT_TRUE(files.Remove("shudu_hurdletick.sodu"));
  EXPECT_FALSE(files.Read("shudu_hurdletick.sodu").has_value());
  EXPECT_FALSE(files.Remove("shudu_hurdletick.sodu"));
}

TEST_F(EngineStores, NamesThatLeaveTheWritableDirectoryAreRefused) {
  WritableDirFiles files;
  Put(dir_ + "/outside.txt", "secret");
  // Each name breaks the rule in its own way: a parent step, an absolute path, a climb after a
  // descent, an empty name, a dot component and an empty component. From data,
  // "a/../../outside.txt" goes into a, back to data, then up to dir_, where the file made above
  // exists.
  for (const char* name : {"../outside.txt", "/etc/passwd", "a/../../outside.txt", "", "./x", "a//b"}) {
    EXPECT_FALSE(files.Read(name).has_value()) << name;
    EXPECT_FALSE(files.Write(name, "x")) << name;
    EXPECT_FALSE(files.Remove(name)) << name;
  }
  EXPECT_TRUE(fs::exists(dir_ + "/outside.txt"));
  EngineLevelSource levels;
  EXPECT_FALSE(levels.ReadUpdateFile("../outside.txt").has_value());
  EXPECT_FALSE(levels.ReadResourceFile("../../outside.txt").has_value());
}

TEST_F(EngineStores, LevelFilesComeFromThePacksFolderFirst) {
  EngineLevelSource levels;
  Put(dir_ + "/res/shudu_v4/pub/json_g9/9_0_1.json", "built-in");
  EXPECT_EQ(levels.ReadResourceFile("json_g9/9_0_1.json"), "built-in");
  // No pack holds the file yet, so the update read is empty and ReadLevelResource below has to
  // fall back to the resources.
  EXPECT_FALSE(levels.ReadUpdateFile("json_g9/9_0_1.json").has_value());
  EXPECT_EQ(ReadLevelResource(levels, "json_g9/9_0_1.json"), "built-in");
  // The packs folder is shudu_update inside the writable directory, and it mirrors the relative
  // names of the resources.
  Put(dir_ + "/data/shudu_update/json_g9/9_0_1.json", "downloaded");
  EXPECT_EQ(levels.ReadUpdateFile("json_g9/9_0_1.json"), "downloaded");
  EXPECT_EQ(ReadLevelResource(levels, "json_g9/9_0_1.json"), "downloaded");
  EXPECT_FALSE(ReadLevelResource(levels, "json_g9/9_0_2.json").has_value());
}

TEST_F(EngineStores, DataFilesAndTheKeyValueStoreKeepTypedValues) {
  DataFileStore config("ShuduCfg.dat");
  EXPECT_EQ(config.GetInt("Shudu_Tag_CheckErr", 1), 1);
  config.SetInt("Shudu_Tag_CheckErr", 0);
  config.SetBool("flagged", true);
  EXPECT_EQ(config.GetInt("Shudu_Tag_CheckErr", 1), 0);
  EXPECT_TRUE(config.GetBool("flagged", false));
  EXPECT_EQ(config.GetInt("flagged", 0), 1) << "booleans are kept as integers";
  // The file is read directly below, past the store, so the values have to be written out first.
  config.Flush();
  std::ifstream in(dir_ + "/data/ShuduCfg.dat", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("\"Shudu_Tag_CheckErr\":0"), std::string::npos) << bytes;

  // EngineKeyValueStore works on this shared instance, so the database is opened here before the
  // adapter is used, and the value is read back below without the adapter.
  ASSERT_TRUE(stage::KeyValueStore::instance().open(dir_ + "/data/kv.db"));
  EngineKeyValueStore kv;
  EXPECT_EQ(kv.GetInt("tag_shudu_tishi_count", 3), 3);
  kv.SetInt("tag_shudu_tishi_count", 7);
  kv.SetBool("sodu_guide_9", true);
  kv.Flush();
  EXPECT_EQ(stage::KeyValueStore::instance().getInt("tag_shudu_tishi_count"), 7);
  EXPECT_TRUE(kv.GetBool("sodu_guide_9", false));
}

}  // namespace
}  // namespace shudu
