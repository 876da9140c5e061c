// The embedded store under a stream of writes that all change something (each a better value),
// with readers asking rank questions beside them: how long a write and a read take, at p50, p99
// and worst. A read must never wait for the disk, and a write only for the log's own append.
//
//   bench_ranking_store_writes [DIR] [SECONDS] [WRITERS] [READERS]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "services/ranking/sqlite_store.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timings {
  std::mutex lock;
  std::vector<double> us;
  void add(const std::vector<double>& some) {
    std::lock_guard guard(lock);
    us.insert(us.end(), some.begin(), some.end());
  }
  void print(const char* what, double seconds) {
    std::sort(us.begin(), us.end());
    auto at = [&](double p) { return us.empty() ? 0.0 : us[std::min(us.size() - 1, size_t(p * double(us.size())))]; };
    std::printf("%-6s %9.0f a second  p50 %7.0f us  p99 %7.0f us  p99.9 %7.0f us  worst %7.0f us\n", what,
                double(us.size()) / seconds, at(0.5), at(0.99), at(0.999), us.empty() ? 0.0 : us.back());
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "ranking-store-writes";
  const double seconds = argc > 2 ? std::atof(argv[2]) : 5;
  const int writers = argc > 3 ? std::atoi(argv[3]) : 4;
  const int readers = argc > 4 ? std::atoi(argv[4]) : 2;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string error;
  auto store = rankingsvc::SqliteStore::open((dir / "rankings.db").string(), &error);
  if (!store) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  constexpr int kPlayers = 100000;
  const std::string key = "30_3_0_bench";
  for (int u = 1; u <= kPlayers; ++u) store->setPoints(u, key, u % 1000, '1');

  Timings writes, reads;
  std::atomic<bool> stop{false};
  std::atomic<int32_t> nextValue{1000};
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      std::mt19937 rng{static_cast<unsigned>(w)};
      std::vector<double> mine;
      while (!stop) {
        // Each value beats every one before it, so every write changes the store.
        const int32_t v = nextValue++;
        const auto t0 = Clock::now();
        store->setPoints(int32_t(rng() % kPlayers) + 1, key, v, '1');
        mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      }
      writes.add(mine);
    });
  for (int r = 0; r < readers; ++r)
    threads.emplace_back([&, r] {
      std::mt19937 rng{static_cast<unsigned>(100 + r)};
      std::vector<double> mine;
      while (!stop) {
        const auto t0 = Clock::now();
        store->rankOnce(key, int32_t(rng() % 1000));
        mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      reads.add(mine);
    });
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  writes.print("writes", seconds);
  reads.print("reads", seconds);
  store.reset();
  std::filesystem::remove_all(dir);
  return 0;
}
