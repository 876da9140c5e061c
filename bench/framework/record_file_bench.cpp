// A direct record write (synced to the device), a queued one (what the game's thread pays), a
// burst of queued key-value changes, a record read, and a gold change through the profile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/common_data_manager.h"
#include "framework/file_rd.h"
#include "framework/my_user_helper.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"

namespace {

// The lambda runs once, on the first call, so the writable directory is set and the store opened
// before any caller goes on to make its files or profile.
const std::string& benchDir() {
  static const std::string dir = [] {
    char templ[] = "/tmp/tessera-bench-XXXXXX";
    const char* made = mkdtemp(templ);
    std::string d = made != nullptr ? made : "/tmp";
    stage::FileUtils::instance().setWritableDir(d);
    stage::KeyValueStore::instance().open(d + "/store.db");
    // Only a directory made here is deleted; the /tmp fallback stays. The exit handler captures
    // nothing, so the path lives in a static, and the store is closed before its file is removed.
    if (made != nullptr) {
      static std::string toRemove = d;
      std::atexit([] {
        stage::KeyValueStore::instance().close();
        std::error_code ec;
        std::filesystem::remove_all(toRemove, ec);
      });
    }
    return d;
  }();
  return dir;
}

const std::string kSave(4096, 's');  // about the size of a saved board with notes

void BM_RecordWriteSynced(benchmark::State& state) {
  CFileRD file(benchDir() + "/direct.dat");
  for (auto _ : state) benchmark::DoNotOptimize(file.Write(kSave.data(), static_cast<int>(kSave.size()), false));
}
BENCHMARK(BM_RecordWriteSynced)->Unit(benchmark::kMicrosecond);

void BM_RecordWriteQueued(benchmark::State& state) {
  CFileRD file(benchDir() + "/queued.dat");
  for (auto _ : state) file.Write_v2(kSave.data(), static_cast<int>(kSave.size()), false);
  // Flushing after the loop keeps this wait out of the measured time.
  file.Flush();
  state.counters["writes_on_file"] = file.writeCount();
}
BENCHMARK(BM_RecordWriteQueued)->Unit(benchmark::kMicrosecond);

void BM_RecordRead(benchmark::State& state) {
  CFileRD file(benchDir() + "/read.dat");
  // Written once, untimed, so that the loop has a record to read.
  file.Write(kSave.data(), static_cast<int>(kSave.size()), true);
  std::string out;
  for (auto _ : state) benchmark::DoNotOptimize(file.Read(out));
}
BENCHMARK(BM_RecordRead)->Unit(benchmark::kMicrosecond);

void BM_KeyValueBurstOf100(benchmark::State& state) {
  ns_common::CComonGameData data;
  data.Init(benchDir() + "/burst.dat");
  for (auto _ : state) {
    // The keys repeat every 20 steps, so a burst sets each key five times: best_3 gets 3, 23, 43,
    // 63 and 83.
    for (int i = 0; i < 100; ++i) data.SetIntForKey("best_" + std::to_string(i % 20), i);
  }
  data.Flush();
}
BENCHMARK(BM_KeyValueBurstOf100)->Unit(benchmark::kMicrosecond);

void BM_GoldChange(benchmark::State& state) {
  // Called for its side effects alone: the directory and store are set up before the profile's
  // init.
  benchDir();
  ns_common::MyUserHelper profile;
  profile.init();
  for (auto _ : state) {
    profile.changeUserGold(1);
    benchmark::DoNotOptimize(profile.getTotalUserGold());
  }
}
BENCHMARK(BM_GoldChange)->Unit(benchmark::kMicrosecond);

}  // namespace
