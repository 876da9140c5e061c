// The start with a key-value store that cannot be used as usual: the player is told, and a sound
// store that another program holds keeps its progress.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "startup_session.h"
#include "tests/support/child_process.h"

namespace {

using startup_test::DriverSession;

// The texts of the toasts among the host calls of a `host` answer.
std::vector<std::string> toasts(const rapidjson::Document& hostAnswer) {
  std::vector<std::string> out;
  // An answer without "calls" gives an empty list, and calls of other methods or with other
  // arguments are passed over.
  if (hostAnswer.HasMember("calls"))
    for (const auto& c : hostAnswer["calls"].GetArray())
      if (std::string(c["method"].GetString()) == "showHintStatic" && c["args"].Size() == 1 && c["args"][0].IsString())
        out.push_back(c["args"][0].GetString());
  return out;
}

// Runs one whole session that stores the gold and quits, so the store file exists before a test
// tampers with it. keepDataDir leaves the directory to the caller, who removes it at the end.
std::string makeDataDirWithGold(int gold) {
  DriverSession first({"--locale", "en_US"});
  first.keepDataDir();
  first.ok("setkv User_Gold int " + std::to_string(gold));
  first.send("quit");
  EXPECT_EQ(first.finish(), 0);
  EXPECT_TRUE(toasts(first.send("host")).empty());
  return first.dataDir();
}

TEST(StartupStore, ADamagedStoreIsReplacedAndThePlayerIsTold) {
  const std::string dir = makeDataDirWithGold(777);
  const std::string path = dir + "/kvstore.db";
  // The size is read first because opening with trunc empties the file. The temporary stream
  // closes at the end of its statement, so the app starts on a file of the old length holding
  // nothing but 'x', without the SQLite header.
  const auto size = std::filesystem::file_size(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
  {
    DriverSession app({"--locale", "en_US"}, dir);
    const auto shown = toasts(app.send("host"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "The saved data was damaged. Everything that could be read was kept.");
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    app.send("quit");
    EXPECT_EQ(app.finish(), 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(StartupStore, AStoreHeldByAnotherProgramKeepsItsProgressAndThePlayerIsTold) {
  const std::string dir = makeDataDirWithGold(777);
  const std::string path = dir + "/kvstore.db";
  {
    tessera_test::ChildProcess holder([&](int ready) {
      sqlite3* db = nullptr;
      if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
          sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 2;
      // Signalled only once the exclusive transaction is open; any earlier and the app could reach
      // the store before it is locked.
      tessera_test::ChildProcess::signalReady(ready);
      // Returning would end the child and drop its lock, so it loops even if a signal wakes
      // pause().
      for (;;) pause();
    });
    ASSERT_TRUE(holder.waitReady());
    DriverSession app({"--locale", "zh_CN"}, dir);
    const auto shown = toasts(app.send("host"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "现在无法保存进度：\n磁盘已满或文件被占用。\n已有的进度没有丢失。");
    EXPECT_EQ(app.kvInt("User_Gold"), 777);
    // This write is accepted while the lock is held but must not reach the file: the session below
    // reads 777, not 5.
    app.ok("setkv User_Gold int 5");
    app.send("quit");
    EXPECT_EQ(app.finish(), 0);
    // A locked store must not be mistaken for a damaged one and set aside.
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
  }
  {
    DriverSession after({"--locale", "en_US"}, dir);
    EXPECT_TRUE(toasts(after.send("host")).empty());
    EXPECT_EQ(after.kvInt("User_Gold"), 777);
    after.send("quit");
    EXPECT_EQ(after.finish(), 0);
  }
  // With an error_code a failed removal does not throw, so cleanup cannot fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
