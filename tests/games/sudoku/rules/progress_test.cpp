#include <gtest/gtest.h>

#include "games/sudoku/rules/hurdle_tick.h"
#include "games/sudoku/rules/level_solved.h"
#include "games/sudoku/rules/memory_stores.h"
#include "games/sudoku/rules/play_times.h"
#include "games/sudoku/rules/progress.h"
#include "games/sudoku/rules/sudoku_keys.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "games/sudoku/rules/user_default_cfg.h"

namespace shudu {
namespace {

int32_t At(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<int32_t>(v);
}

// A fresh start of the app over the same files: the key-value store, the data files and the
// writable directory, with the backup read again as at start-up.
struct Device {
  MemoryKeyValueStore kv;
  MemoryKeyValueStore config;
  MemoryKeyValueStore hisTm;
  MemoryFiles files;
  HurdleTickBook backup{&files};
  std::vector<UpdateCount> counts;  // what downloaded packs add
  CUserDefaultCfg cfg{kv, backup, &counts};
  TimeStores times() { return TimeStores{kv, hisTm, backup}; }
  void Restart() { backup.ReadHurdleTick(); }
};

// ---- the backup file --------------------------------------------------------------------------

TEST(SudokuBackup, RecordLayout) {
  const std::vector<Hurdle_Tick_S> records = {{"SudoTag_2_0", 12, 0}, {"CurTm_2_0_5", 0, 77}};
  const std::string bytes = EncodeHurdleTicks(records);
  ASSERT_EQ(bytes.size(), 152u);
  EXPECT_EQ(std::string(bytes.data()), "SudoTag_2_0");
  for (size_t i = 11; i < 64; ++i) EXPECT_EQ(bytes[i], 0);
  EXPECT_EQ(At(bytes, 64), 12);
  EXPECT_EQ(At(bytes, 68), 0);
  EXPECT_EQ(At(bytes, 72), 0);
  EXPECT_EQ(std::string(bytes.data() + 76), "CurTm_2_0_5");
  EXPECT_EQ(At(bytes, 76 + 68), 77);
  EXPECT_EQ(DecodeHurdleTicks(bytes), records);
  // A cut-off tail is not a record.
  EXPECT_EQ(DecodeHurdleTicks(bytes.substr(0, 151)).size(), 1u);
  EXPECT_TRUE(DecodeHurdleTicks("").empty());
}

TEST(SudokuBackup, KeysAreCutAtTheirSixtyFourthByte) {
  // A record whose key fills all 64 bytes without a terminator reads as its first 63 bytes.
  std::string bytes(76, 'k');
  bytes.replace(64, 12, std::string(12, '\0'));
  bytes[64] = 9;
  auto records = DecodeHurdleTicks(bytes);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].key, std::string(63, 'k'));
  EXPECT_EQ(records[0].first, 9);
  // A long key is stored cut, and found again by its long form.
  HurdleTickBook book;
  const std::string longKey(100, 'z');
  book.SetHurdleTickBy({longKey, 4, 0});
  Hurdle_Tick_S out;
  ASSERT_TRUE(book.GetHurdleTickBy(longKey, out));
  EXPECT_EQ(out.key.size(), 63u);
  const std::string written = EncodeHurdleTicks(book.records());
  EXPECT_EQ(written.size(), 76u);
  EXPECT_EQ(written[63], '\0');
}

TEST(SudokuBackup, SetReplacesEveryRecordOfTheKey) {
  MemoryFiles files;
  // A file with the same key twice (an older writer appended).
  files.Write(kHurdleTickFile, EncodeHurdleTicks({{"a", 1, 0}, {"b", 2, 0}, {"a", 3, 0}}));
  HurdleTickBook book(&files);
  book.ReadHurdleTick();
  Hurdle_Tick_S out;
  ASSERT_TRUE(book.GetHurdleTickBy("a", out));
  EXPECT_EQ(out.first, 1);  // the first one counts
  book.SetHurdleTickBy({"a", 5, 0});
  EXPECT_EQ(DecodeHurdleTicks(*files.Read(kHurdleTickFile)),
            (std::vector<Hurdle_Tick_S>{{"a", 5, 0}, {"b", 2, 0}, {"a", 5, 0}}));
  book.SetHurdleTickBy({"c", 0, 8});
  EXPECT_EQ(book.records().back(), (Hurdle_Tick_S{"c", 0, 8}));
  EXPECT_FALSE(book.GetHurdleTickBy("d", out));
  // A missing or empty file gives an empty list, and a failing write keeps the list.
  files.Write(kHurdleTickFile, "");
  book.ReadHurdleTick();
  EXPECT_TRUE(book.records().empty());
  files.set_read_only(true);
  book.SetHurdleTickBy({"e", 1, 0});
  EXPECT_TRUE(book.GetHurdleTickBy("e", out));
}

// ---- open and current level -------------------------------------------------------------------

TEST(SudokuProgress, OpenAndCurrentLevel) {
  Device d;
  EXPECT_EQ(d.cfg.GetFinish(2, 0), 1);  // never played
  EXPECT_EQ(d.cfg.GetCurHurdle(2, 0), 0);
  d.cfg.SetFinish(2, 0, 9);
  d.cfg.SetFinish(2, 0, 5);  // the open count never falls
  EXPECT_EQ(d.cfg.GetFinish(2, 0), 9);
  EXPECT_EQ(d.kv.GetInt("SudoTag_2_0", 0), 9);
  d.cfg.SetCurHurdle(2, 0, 7);
  d.cfg.SetCurHurdle(2, 0, 4);  // the current level is stored always
  EXPECT_EQ(d.cfg.GetCurHurdle(2, 0), 4);
  d.cfg.SetLevelByMode(3, 2);
  EXPECT_EQ(d.cfg.GetLevelByMode(3), 2);
  EXPECT_EQ(d.kv.GetInt("SudoTag_3", -1), 2);
  d.cfg.SetMode(4);
  d.cfg.init();
  EXPECT_EQ(d.cfg.GetMode(), 0);

  // The backup mirrors the keys: losing the key-value store loses nothing.
  d.cfg.SetFinish(4, 1, 13);
  WriteBestTime(d.times(), 2, 0, 3, 95);
  d.kv.Clear();
  d.hisTm.Clear();
  d.Restart();
  EXPECT_EQ(d.cfg.GetFinish(2, 0), 9);
  EXPECT_EQ(d.cfg.GetCurHurdle(2, 0), 4);
  EXPECT_EQ(d.cfg.GetFinish(4, 1), 13);
  EXPECT_EQ(ReadBestTime(d.times(), 2, 0, 3), 95);
  // And losing the backup keeps what the store has.
  Device e;
  e.cfg.SetFinish(1, 0, 30);
  e.files.files().clear();
  e.Restart();
  EXPECT_EQ(e.cfg.GetFinish(1, 0), 30);
}

// A damaged or edited store or backup may hold any number: what is read back stays within the
// levels the difficulty has (downloaded ones included), and the open count still never falls.
TEST(SudokuProgress, StoredCountsAndLevelsReadBackWithinTheLevelTotal) {
  struct Case {
    int stored;     // in the key-value store and the backup alike
    int open, cur;  // read back for 9x9 beginner: 110 levels, 20 more downloaded
  } cases[] = {
      {2147483647, 130, 130}, {-2147483647 - 1, 1, 0}, {131, 130, 130}, {130, 130, 130}, {-5, 1, 0}, {57, 57, 57},
  };
  for (const auto& c : cases) {
    Device d;
    d.counts = {{2, 0, 20}};
    d.kv.SetInt("SudoTag_2_0", c.stored);
    d.kv.SetInt("SudoCur_2_0", c.stored);
    d.backup.SetHurdleTickBy({"SudoTag_2_0", c.stored, 0});
    d.backup.SetHurdleTickBy({"SudoCur_2_0", 0, c.stored});
    EXPECT_EQ(d.cfg.GetFinish(2, 0), c.open) << c.stored;
    EXPECT_EQ(d.cfg.GetCurHurdle(2, 0), c.cur) << c.stored;
  }
  // Without the downloaded levels the bound is the built-in count.
  Device d;
  d.backup.SetHurdleTickBy({"SudoTag_3_1", 2147483647, 0});
  EXPECT_EQ(d.cfg.GetFinish(3, 1), 30);
  d.cfg.SetFinish(3, 1, 12);
  EXPECT_EQ(d.cfg.GetFinish(3, 1), 30) << "a smaller count changes nothing";
  EXPECT_EQ(d.cfg.GetFinish(0, 1), 1) << "the random puzzle keeps its default";
}

TEST(SudokuProgress, LevelAfterASolvedOne) {
  struct Case {
    int mode, difficulty, level, next;
  } cases[] = {
      {0, 0, 60, 1}, {0, 0, 59, 60}, {0, 1, 0, 1}, {1, 0, 89, 90}, {1, 0, 90, 1},
      {2, 1, 109, 110}, {2, 2, 110, 1}, {2, 0, 111, 1}, {3, 0, 30, 1}, {3, 2, 29, 30},
      {4, 1, 1, 2}, {2, 3, 5, 1}, {4, 7, 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LimitMaxFinish(c.mode, c.difficulty, c.level), c.next)
        << c.mode << "/" << c.difficulty << "/" << c.level;
}

// ---- downloaded packs -------------------------------------------------------------------------

TEST(SudokuProgress, UpdateCountFile) {
  struct Case {
    const char* text;
    std::vector<UpdateCount> expected;
  } cases[] = {
      {"[[0],[2,0,20]]", {{2, 0, 20}}},
      {"[[2,0,5],[2,0,20],[3,1,4]]", {{2, 0, 20}, {3, 1, 4}}},  // the first element is ignored
      {"[[0],[2,0,-1],[2,1,10001],[2,2,10000],[1,0,0]]", {{2, 2, 10000}, {1, 0, 0}}},
      {"[[0],[2,0],\"x\",[2,\"1\",3],[2,1,3.5],{\"a\":1},[4,2,6,9]]", {{4, 2, 6}}},
      {"not json", {}},
      {"{\"a\":[[0],[2,0,20]]}", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUpdateCount(c.text), c.expected) << c.text;

  const auto list = ParseUpdateCount("[[0],[2,0,20]]");
  EXPECT_EQ(CalcUpdateCount(2, 0, list), 20);
  EXPECT_EQ(TotalLevelCount(2, 0, list), 130);
  for (int mode = 0; mode < 5; ++mode)
    for (int d = 0; d < 3; ++d)
      if (!(mode == 2 && d == 0)) {
        EXPECT_EQ(CalcUpdateCount(mode, d, list), 0);
      }
  EXPECT_EQ(CalcUpdateCount(3, 1, ParseUpdateCount("[[0],[3,1,4],[3,1,9]]")), 4);
}

TEST(SudokuProgress, MergingAnInstalledPackOpensEveryLevel) {
  Device d;
  MemoryLevelSource source;
  std::vector<UpdateCount>& list = d.counts;
  list = {{1, 0, 99}};
  // Nothing installed yet: the list and the progress stay.
  CheckUpdate(0, source, [] { return false; }, d.cfg, list);
  EXPECT_EQ(list.size(), 1u);
  CheckUpdate(1, source, [] { return false; }, d.cfg, list);  // no count file: nothing to merge
  EXPECT_EQ(d.cfg.GetFinish(2, 0), 1);

  source.update_files()["UpdateCount.json"] = "[[0],[2,0,20]]";
  for (int level = 111; level <= 130; ++level) {
    source.update_files()[LevelFilePath(2, 0, level)] = "[]";
    source.update_files()[AnswerFilePath(2, 0, level)] = "[]";
  }
  // While the rating prompt is pending, the counts are read but no level opens.
  CheckUpdate(1, source, [] { return true; }, d.cfg, list);
  EXPECT_EQ(list, (std::vector<UpdateCount>{{2, 0, 20}}));
  EXPECT_EQ(d.cfg.GetFinish(2, 0), 1);
  CheckUpdate(1, source, [] { return false; }, d.cfg, list);
  struct Open {
    int mode, difficulty, count;
  } open[] = {{0, 0, 60}, {1, 0, 90}, {2, 0, 130}, {2, 1, 110}, {2, 2, 110}, {3, 0, 30},
              {3, 1, 30}, {3, 2, 30}, {4, 0, 30}, {4, 1, 30}, {4, 2, 30}};
  for (const auto& o : open) EXPECT_EQ(d.cfg.GetFinish(o.mode, o.difficulty), o.count);
  EXPECT_EQ(d.cfg.GetFinish(0, 1), 1);  // the random puzzle has no levels to open
}

TEST(SudokuProgress, DownloadedCountsAreClampedToTheLevelsThePackHolds) {
  MemoryLevelSource source;
  for (int level = 111; level <= 115; ++level) {
    source.update_files()[LevelFilePath(2, 0, level)] = "[]";
    source.update_files()[AnswerFilePath(2, 0, level)] = "[]";
  }
  source.update_files()[LevelFilePath(3, 1, 31)] = "[]";  // a level without its answer
  source.update_files()[LevelFilePath(0, 0, 62)] = "[]";  // a gap after the built-in 60
  source.update_files()[AnswerFilePath(0, 0, 62)] = "[]";
  source.update_files()["UpdateCount.json"] = "[[0],[2,0,20],[3,1,4],[0,0,2],[2,1,0],[7,0,3],[0,1,5]]";
  Device d;
  ASSERT_TRUE(InitByUpdate(source, [] { return false; }, d.cfg, d.counts));
  EXPECT_EQ(CalcUpdateCount(2, 0, d.counts), 5) << "20 announced, 5 held";
  EXPECT_EQ(CalcUpdateCount(3, 1, d.counts), 0) << "a level needs its answer";
  EXPECT_EQ(CalcUpdateCount(0, 0, d.counts), 0) << "levels count from the first after the built-in ones";
  EXPECT_EQ(CalcUpdateCount(0, 1, d.counts), 0) << "the random puzzle has no numbered levels";
  EXPECT_EQ(d.cfg.GetFinish(2, 0), 115);
}

// ---- times ------------------------------------------------------------------------------------

TEST(SudokuTimes, BestTimeReadFromThreePlaces) {
  // a: the key-value store (older versions), b: "ShuduHisTm.dat", c: the backup record.
  struct Case {
    int a, b;
    std::optional<int> c;
    int expected;
  } cases[] = {
      {0, 0, {}, 0},   {50, 0, {}, 50},   {50, 40, {}, 40}, {50, 50, {}, 50},
      {50, 60, {}, 50}, {0, 60, {}, 60},  {0, 0, 0, 0},     {0, 30, 0, 30},
      {0, 30, 45, 45}, {50, 30, 0, 50},   {50, 0, 40, 40},  {40, 0, 50, 40},
  };
  for (const auto& c : cases) {
    Device d;
    const std::string key = KeyBestTime(3, 1, 7);
    if (c.a) d.kv.SetInt(key, c.a);
    if (c.b) d.hisTm.SetInt(key, c.b);
    if (c.c) d.backup.SetHurdleTickBy({key, *c.c, 0});
    EXPECT_EQ(ReadBestTime(d.times(), 3, 1, 7), c.expected)
        << c.a << " " << c.b << " " << (c.c ? *c.c : -1);
  }
}

TEST(SudokuTimes, BestTimeOnlyImproves) {
  Device d;
  EXPECT_EQ(WriteBestTime(d.times(), 2, 1, 4, 120), 120);
  EXPECT_EQ(WriteBestTime(d.times(), 2, 1, 4, 150), 120);
  EXPECT_EQ(WriteBestTime(d.times(), 2, 1, 4, 120), 120);
  EXPECT_EQ(WriteBestTime(d.times(), 2, 1, 4, 80), 80);
  EXPECT_EQ(d.hisTm.GetInt("HisTm_2_1_4", 0), 80);
  EXPECT_FALSE(d.kv.Has("HisTm_2_1_4"));  // never written to the key-value store
  Hurdle_Tick_S r;
  ASSERT_TRUE(d.backup.GetHurdleTickBy("HisTm_2_1_4", r));
  EXPECT_EQ(r.first, 80);
  EXPECT_EQ(r.second, 0);
  // An old store value does not hide a better time.
  Device e;
  e.kv.SetInt("HisTm_2_1_4", 300);
  EXPECT_EQ(WriteBestTime(e.times(), 2, 1, 4, 200), 200);
}

TEST(SudokuDamagedValues, StoredTimesReadAsTheirMeaning) {
  // Each place may hold a damaged time: at or below 0 it is none, above 99:59:59 it is that.
  const struct {
    int stored, best, running;
  } cases[] = {{-75, 0, 0}, {-2147483647 - 1, 0, 0}, {0, 0, 0}, {42, 42, 42},
               {kMaxPlaySeconds + 1, kMaxPlaySeconds, kMaxPlaySeconds}, {2147483647, kMaxPlaySeconds, kMaxPlaySeconds}};
  for (const auto& c : cases) {
    for (int place = 0; place < 3; ++place) {
      Device d;
      const std::string best = KeyBestTime(2, 0, 3), running = KeyRunningTime(2, 0, 3);
      if (place == 0) d.kv.SetInt(best, c.stored), d.kv.SetInt(running, c.stored);
      if (place == 1) d.hisTm.SetInt(best, c.stored);
      if (place == 2) d.backup.SetHurdleTickBy({best, c.stored, 0}), d.backup.SetHurdleTickBy({running, 0, c.stored});
      EXPECT_EQ(ReadBestTime(d.times(), 2, 0, 3), c.best) << c.stored << " in place " << place;
      if (place != 1) {
        EXPECT_EQ(ReadRunningTime(d.times(), 2, 0, 3), c.running) << c.stored << " in place " << place;
      }
      // A damaged best never keeps a real one from being recorded.
      if (c.best == 0) {
        EXPECT_EQ(WriteBestTime(d.times(), 2, 0, 3, 95), 95) << c.stored << " in place " << place;
      }
    }
  }
}

TEST(SudokuDamagedValues, ModeAndDifficultyAreOnesTheGameHas) {
  const struct {
    int mode, difficulty, readMode, readDifficulty;
  } cases[] = {{2, 1, 2, 1}, {-1, 1, kMode9, 1}, {99, 2, kMode9, 2}, {2, 3, 2, 0}, {2, -7, 2, 0},
               {2147483647, 2147483647, kMode9, 0}};
  for (const auto& c : cases) {
    Device d;
    d.kv.SetInt(kKeyMode, c.mode);
    d.kv.SetInt(KeyDifficulty(c.readMode), c.difficulty);
    EXPECT_EQ(d.cfg.GetMode(), c.readMode) << c.mode;
    EXPECT_EQ(d.cfg.GetLevelByMode(d.cfg.GetMode()), c.readDifficulty) << c.mode << " " << c.difficulty;
  }
}

TEST(SudokuTimes, RunningTime) {
  Device d;
  EXPECT_EQ(ReadRunningTime(d.times(), 0, 0, 3), 0);
  WriteRunningTime(d.times(), 0, 0, 3, 41);
  EXPECT_EQ(ReadRunningTime(d.times(), 0, 0, 3), 41);
  EXPECT_FALSE(d.kv.Has("CurTm_0_0_3"));
  d.kv.SetInt("CurTm_0_0_3", 60);  // the larger of the two
  EXPECT_EQ(ReadRunningTime(d.times(), 0, 0, 3), 60);
  Hurdle_Tick_S r;
  ASSERT_TRUE(d.backup.GetHurdleTickBy("CurTm_0_0_3", r));
  EXPECT_EQ(r.first, 0);
  EXPECT_EQ(r.second, 41);
}

// ---- a solved level ---------------------------------------------------------------------------

TEST(SudokuSolved, ProgressAndDialog) {
  Device d;
  SolvedOutcome o = RecordSolvedLevel(d.cfg, d.times(), d.config, 2, 0, 5, kNumberedLevel, 200);
  EXPECT_EQ(o.next, 6);
  EXPECT_FALSE(o.allLevelsDone);
  EXPECT_EQ(o.bestSeconds, 200);
  EXPECT_EQ(d.cfg.GetCurHurdle(2, 0), 6);
  EXPECT_EQ(d.cfg.GetFinish(2, 0), 6);
  o = RecordSolvedLevel(d.cfg, d.times(), d.config, 2, 0, 5, kNumberedLevel, 250);
  EXPECT_EQ(o.bestSeconds, 200);
  EXPECT_EQ(o.usedSeconds, 250);

  // The last master level wraps to level 1 and shows the all-done dialog.
  d.cfg.SetFinish(2, 2, 110);
  o = RecordSolvedLevel(d.cfg, d.times(), d.config, 2, 2, 110, kNumberedLevel, 600);
  EXPECT_EQ(o.next, 1);
  EXPECT_TRUE(o.allLevelsDone);
  EXPECT_EQ(d.cfg.GetCurHurdle(2, 2), 1);
  EXPECT_EQ(d.cfg.GetFinish(2, 2), 110);  // open levels stay open

  // A random puzzle is recorded as difficulty 1, level 0, and always gets the solved dialog.
  o = RecordSolvedLevel(d.cfg, d.times(), d.config, 1, 1, 0, kRandomPuzzle, 90);
  EXPECT_FALSE(o.allLevelsDone);
  EXPECT_EQ(ReadBestTime(d.times(), 1, 1, 0), 90);
}

}  // namespace
}  // namespace shudu
