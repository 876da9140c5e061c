/*
 * Checks that one key-value store stands up to concurrent use. Eight threads first write and read
 * private and shared keys, flushing now and then, and count bad reads in an atomic that the main
 * thread judges after joining them. Then a reader polls the instance returned by `instance()`
 * while the main thread switches it between two database files.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "stage/data/kv_store.h"
#include "temp_dir.h"

namespace {

TEST(KvStoreThreads, ManyThreadsSettingAndReadingAtOnceLoseNothing) {
  stagetest::TempDir dir;
  stage::KeyValueStore store;
  ASSERT_TRUE(store.open(dir.file("store.db")));
  store.setInt("shared", 0);

  constexpr int kThreads = 8;
  constexpr int kRounds = 60;
  std::atomic<int> wrongReads{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::string own = "thread" + std::to_string(t);
      for (int r = 0; r < kRounds; ++r) {
        store.setInt(own, r);
        if (store.getInt(own, -1) != r) ++wrongReads;
        store.setString(own + "_text", std::to_string(r));
        // The writer is packed into the value: thread 7 in round 59 stores 7059, which splits back
        // into 7059 / 1000 = 7 and 7059 % 1000 = 59.
        store.setInt("shared", t * 1000 + r);
        int seen = store.getInt("shared", -1);
        // Whoever wrote last, the value is one some thread wrote, never a torn or missing one.
        if (seen < 0 || seen % 1000 >= kRounds || seen / 1000 >= kThreads) ++wrongReads;
        if (r % 20 == 0) store.flush();
      }
    });
  }
  for (auto& th : threads) th.join();

  EXPECT_EQ(wrongReads.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    const std::string own = "thread" + std::to_string(t);
    EXPECT_EQ(store.getInt(own), kRounds - 1);
    EXPECT_EQ(store.getString(own + "_text"), std::to_string(kRounds - 1));
  }
}

TEST(KvStoreThreads, TheAppStoreCanBeReopenedWhileOthersRead) {
  stagetest::TempDir dir;
  stage::KeyValueStore& store = stage::KeyValueStore::instance();
  ASSERT_TRUE(store.open(dir.file("a.db")));
  store.setInt("k", 1);
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop.load()) {
      int v = store.getInt("k", 0);
      // 0 is the default while the newly opened file has no key yet, 1 belongs to a.db and 2 to
      // b.db.
      EXPECT_TRUE(v == 0 || v == 1 || v == 2);
    }
  });
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(store.open(dir.file(i % 2 ? "a.db" : "b.db")));
    store.setInt("k", i % 2 ? 1 : 2);
  }
  stop = true;
  reader.join();
  store.close();
}

}  // namespace
