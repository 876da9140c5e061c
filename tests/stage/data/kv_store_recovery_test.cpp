// What the store does with a file it cannot use as it is: a damaged file is set aside after what
// still reads is copied into a new one; a sound file that cannot be written now (another process
// holds it, the disk is full) is never moved, emptied or written, and the app runs on what it
// read from it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "stage/data/kv_store.h"
#include "temp_dir.h"
#include "tests/support/child_process.h"
#include "tests/support/full_filesystem.h"

namespace {

using stage::KeyValueStore;
using Health = KeyValueStore::Health;

constexpr int kKeys = 300;
// Tests wait for locks a little, not the app's full patience.
const KeyValueStore::OpenPatience kQuick{2, 100, 20};

std::string keyOf(int i) { return "progress." + std::to_string(i); }
// Values long enough that the store spans many pages, so a cut or an overwritten page loses some.
std::string valueOf(int i) { return "value " + std::to_string(i) + " " + std::string(60, char('a' + i % 26)); }

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A store as the app leaves it at exit: every value in the main file, no log beside it.
void makeGoodStore(const std::string& path) {
  KeyValueStore store;
  ASSERT_TRUE(store.open(path));
  store.setInt("gold", 4321);
  for (int i = 0; i < kKeys; ++i) store.setString(keyOf(i), valueOf(i));
  store.close();
  ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
}

// ---- damaged files ----------------------------------------------------------------------------

struct Damage {
  const char* name;
  std::function<std::string(const std::string& good)> damage;  // the good bytes -> the damaged ones
  bool someSurvive;  // part of the table is still there to salvage
};

TEST(KvStoreDamagedFile, IsKeptAsideAsItWasAndTheValuesThatReadAreSalvaged) {
  const Damage cases[] = {
      {"junk", [](const std::string& g) { return std::string(g.size(), '\x5a'); }, false},
      {"cut inside the header", [](const std::string& g) { return g.substr(0, 60); }, false},
      {"cut in half", [](const std::string& g) { return g.substr(0, g.size() / 2); }, true},
      {"a page in the middle overwritten",
       [](const std::string& g) {
         std::string d = g;
         const size_t page = 4096, at = (g.size() / page / 2) * page;
         for (size_t i = at; i < at + page && i < d.size(); ++i) d[i] = char(0xa5 ^ i);
         return d;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stagetest::TempDir dir;
    const std::string path = dir.file("kvstore.db");
    makeGoodStore(path);
    const std::string damaged = c.damage(readBytes(path));
    writeBytes(path, damaged);

    KeyValueStore store;
    ASSERT_TRUE(store.open(path, kQuick));
    const auto report = store.openReport();
    EXPECT_EQ(report.health, Health::Salvaged);
    EXPECT_EQ(report.keptAs, path + ".damaged");
    EXPECT_EQ(readBytes(path + ".damaged"), damaged);
    int kept = 0;
    for (int i = 0; i < kKeys; ++i) {
      if (!store.has(keyOf(i))) continue;
      ++kept;
      EXPECT_EQ(store.getString(keyOf(i)), valueOf(i)) << keyOf(i);
    }
    EXPECT_EQ(kept + (store.has("gold") ? 1 : 0), report.valuesKept);
    if (c.someSurvive) {
      EXPECT_GT(kept, 0);
      EXPECT_LT(kept, kKeys);
    } else {
      EXPECT_EQ(report.valuesKept, 0);
    }
    // The new store is an ordinary one from now on.
    store.setInt("after", 7);
    store.close();
    ASSERT_TRUE(store.open(path, kQuick));
    EXPECT_EQ(store.openReport().health, Health::Good);
    EXPECT_EQ(store.getInt("after"), 7);
  }
}

TEST(KvStoreDamagedFile, AnEarlierDamagedCopyIsNotOverwritten) {
  stagetest::TempDir dir;
  const std::string path = dir.file("kvstore.db");
  writeBytes(path + ".damaged", "the first one");
  writeBytes(path, std::string(8192, 'x'));
  KeyValueStore store;
  ASSERT_TRUE(store.open(path, kQuick));
  EXPECT_EQ(readBytes(path + ".damaged"), "the first one");
  EXPECT_EQ(store.openReport().keptAs, path + ".damaged-2");
  EXPECT_EQ(readBytes(path + ".damaged-2"), std::string(8192, 'x'));
}

// ---- sound files that cannot be written now ---------------------------------------------------

// Something in the way of writing the store; hold() answers a way to take it away again, or
// nothing when it could not be put in place (the reason in why).
struct Obstacle {
  const char* name;
  std::function<std::function<void()>(const std::string& dir, std::string& why)> hold;
};

// Another process holds the store in SQLite's exclusive mode, as a second program using the file
// would: every read and write of ours is answered "database is locked".
std::function<void()> lockedByAnotherProcess(const std::string& dir, std::string& why) {
  const std::string path = dir + "/kvstore.db";
  auto holder = std::make_shared<tessera_test::ChildProcess>([path](int ready) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 2;
    if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) != SQLITE_OK)
      return 3;
    tessera_test::ChildProcess::signalReady(ready);
    for (;;) pause();
  });
  if (!holder->waitReady()) {
    why = "the lock holder did not start";
    return {};
  }
  return [holder] { holder->stop(); };
}

std::function<void()> onAFullFilesystem(const std::string& dir, std::string& why) {
  auto full = std::make_shared<tessera_test::FullFilesystem>(dir);
  if (!full->ok()) {
    why = full->why();
    return {};
  }
  return [full] { full->makeRoom(); };
}

// The checks run in a child process, since a full filesystem needs a mount namespace (or a file
// size limit) of its own; the child answers what it found wrong.
std::string checkAGoodFileSurvives(const std::string& dir, const Obstacle& obstacle) {
  const std::string path = dir + "/kvstore.db";
  std::ostringstream wrong;
  const std::string before = readBytes(path);
  std::string why;
  auto release = obstacle.hold(dir, why);
  if (!release) return "the obstacle could not be set up: " + why;
  {
    KeyValueStore store;
    if (!store.open(path, kQuick)) wrong << "open failed; ";
    const auto report = store.openReport();
    if (report.health != Health::Unsaved) wrong << "health " << int(report.health) << " instead of unsaved; ";
    if (report.valuesKept != kKeys + 1) wrong << report.valuesKept << " values read; ";
    if (store.getInt("gold") != 4321) wrong << "gold " << store.getInt("gold") << "; ";
    for (int i = 0; i < kKeys; ++i)
      if (store.getString(keyOf(i)) != valueOf(i)) {
        wrong << keyOf(i) << " lost; ";
        break;
      }
    // The run goes on with its values in memory.
    store.setInt("gold", 5000);
    if (store.getInt("gold") != 5000) wrong << "a set in this run does not read back; ";
    store.flush();
    store.close();
  }
  if (readBytes(path) != before) wrong << "the file changed; ";
  for (const char* aside : {".damaged", ".damaged-2"})
    if (std::filesystem::exists(path + aside)) wrong << "the file was set aside; ";
  release();
  KeyValueStore again;
  if (!again.open(path, kQuick) || again.openReport().health != Health::Good) wrong << "no good open afterwards; ";
  if (again.getInt("gold") != 4321) wrong << "gold afterwards " << again.getInt("gold") << "; ";
  if (again.getString(keyOf(kKeys - 1)) != valueOf(kKeys - 1)) wrong << "values lost afterwards; ";
  return wrong.str();
}

TEST(KvStoreSoundFile, IsNeverSetAsideOrWrittenWhenItCannotBeWrittenNow) {
  const Obstacle obstacles[] = {
      {"locked by another process", lockedByAnotherProcess},
      {"on a full filesystem", onAFullFilesystem},
  };
  for (const auto& o : obstacles) {
    SCOPED_TRACE(o.name);
    stagetest::TempDir dir;
    makeGoodStore(dir.file("kvstore.db"));
    EXPECT_EQ(tessera_test::runInChild([&] { return checkAGoodFileSurvives(dir.path(), o); }), "");
  }
}

TEST(KvStoreSoundFile, ThatCannotBeReadEitherRunsEmptyWithoutTouchingIt) {
  // A file the process may not even read (here: a folder where the file should be) stays; the
  // run has no values, but nothing is set aside or replaced.
  stagetest::TempDir dir;
  const std::string path = dir.file("kvstore.db");
  std::filesystem::create_directory(path);
  KeyValueStore store;
  store.open(path, kQuick);
  EXPECT_NE(store.openReport().health, Health::Salvaged);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

}  // namespace
