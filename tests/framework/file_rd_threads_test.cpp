// The record file used from several threads at once: queued and direct writes, flushes and reads
// running together must never show a broken record, and the newest record wins.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/file_rd.h"
#include "profile_fixture.h"

namespace {

class RecordFileThreads : public ProfileDirTest {};

// "w<writer>:<n>:" followed by a filler whose length and letters follow from n, so a reader can
// tell a whole record from a mixed-up one.
std::string payloadFor(int writer, int n) {
  std::string p = "w" + std::to_string(writer) + ":" + std::to_string(n) + ":";
  p.append(static_cast<size_t>(n % 97 * 13 + 1), static_cast<char>('a' + (n + writer) % 26));
  return p;
}

bool isWhole(const std::string& p) {
  int writer = -1, n = -1;
  if (std::sscanf(p.c_str(), "w%d:%d:", &writer, &n) != 2) return false;
  return p == payloadFor(writer, n);
}

TEST_F(RecordFileThreads, ConcurrentWritersAndReadersNeverSeeABrokenRecord) {
  CFileRD file("shared.dat");
  ASSERT_TRUE(file.Write(payloadFor(9, 0).data(), static_cast<int>(payloadFor(9, 0).size()), false));
  std::atomic<bool> stop{false};
  std::atomic<int> broken{0};
  std::atomic<int> reads{0};

  std::vector<std::thread> threads;
  for (int w = 0; w < 3; ++w) {
    threads.emplace_back([&, w] {
      for (int n = 1; n <= 300; ++n) {
        const std::string p = payloadFor(w, n);
        if (w == 2 && n % 10 == 0) file.Write(p.data(), static_cast<int>(p.size()), n % 20 == 0);
        else file.Write_v2(p.data(), static_cast<int>(p.size()), n % 3 == 0);
        if (n % 50 == 0) file.Flush();
      }
    });
  }
  std::thread reader([&] {
    while (!stop.load()) {
      std::string p;
      if (!file.Read(p) || !isWhole(p)) broken.fetch_add(1);
      int length = 0;
      if (!file.getConfigLength(length) || length <= 0) broken.fetch_add(1);
      reads.fetch_add(1);
    }
  });
  // A second object on the same file, as two screens holding the same save would.
  std::thread second([&] {
    CFileRD other("shared.dat");
    for (int n = 1; n <= 100; ++n) {
      const std::string p = payloadFor(7, n);
      other.Write_v2(p.data(), static_cast<int>(p.size()), false);
      std::string seen;
      if (!other.Read(seen) || !isWhole(seen)) broken.fetch_add(1);
    }
  });
  for (auto& t : threads) t.join();
  second.join();
  file.Flush();
  stop.store(true);
  reader.join();

  EXPECT_EQ(broken.load(), 0);
  EXPECT_GT(reads.load(), 0);
  std::string last;
  ASSERT_TRUE(file.Read(last));
  EXPECT_TRUE(isWhole(last)) << last;
}

TEST_F(RecordFileThreads, DestroyingWhileTheWriterRunsLosesNothing) {
  for (int round = 0; round < 20; ++round) {
    {
      CFileRD file("churn.dat");
      for (int n = 0; n < 50; ++n) {
        const std::string p = payloadFor(round, n);
        file.Write_v2(p.data(), static_cast<int>(p.size()), false);
      }
    }
    CFileRD check("churn.dat");
    std::string p;
    ASSERT_TRUE(check.Read(p));
    EXPECT_EQ(p, payloadFor(round, 49)) << round;
  }
}

}  // namespace
