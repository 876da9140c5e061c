/*
 * Checks a key-value store that keeps typed values in a database file. The first tests use a store
 * opened by the fixture on a fresh file and cover types, conversions and defaults. The later ones
 * open stores themselves to see what is left after a close, a killed process, a copy of the main
 * file or a damaged file. A store has to be opened before values are kept: unopened or closed, it
 * reads as empty and gives the caller's defaults.
 */
#include "stage/data/kv_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "temp_dir.h"

namespace {

using stage::KeyValueStore;

class KvStoreTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running on a store that never opened.
  void SetUp() override { ASSERT_TRUE(store.open(dir.file("store.db"))); }
  // Declared before the store so that the store, destroyed first, is gone before its folder.
  stagetest::TempDir dir;
  KeyValueStore store;
};

TEST_F(KvStoreTest, EveryTypeRoundTripsAndReportsItsType) {
  store.setInt("i", -42);
  store.setBool("b", true);
  store.setFloat("f", 0.1f);
  store.setDouble("d", 1.0 / 3.0);
  store.setString("s", "h\xC3\xA9llo \xE4\xB8\xAD\xE6\x96\x87");
  store.setString("empty", "");

  EXPECT_EQ(store.getInt("i"), -42);
  EXPECT_TRUE(store.getBool("b"));
  EXPECT_EQ(store.getFloat("f"), 0.1f);
  EXPECT_EQ(store.getDouble("d"), 1.0 / 3.0);
  EXPECT_EQ(store.getString("s"), "h\xC3\xA9llo \xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_TRUE(store.has("empty"));
  // A stored empty string is a value, so the default is not used.
  EXPECT_EQ(store.getString("empty", "default"), "");

  // The text is the short form that reads back to the same number: the float 0.1f is kept as "0.1"
  // and not with the extra digits it has as a double.
  struct Case { const char* key; const char* type; const char* text; };
  for (const Case& c : {Case{"i", "int", "-42"}, Case{"b", "bool", "true"},
                        Case{"f", "float", "0.1"}, Case{"d", "double", "0.3333333333333333"},
                        Case{"s", "string", "h\xC3\xA9llo \xE4\xB8\xAD\xE6\x96\x87"}}) {
    std::string type, text;
    ASSERT_TRUE(store.rawValue(c.key, type, text)) << c.key;
    EXPECT_EQ(type, c.type) << c.key;
    EXPECT_EQ(text, c.text) << c.key;
  }
}

TEST_F(KvStoreTest, StringsWithZerosAndQuotesAndKeysWithSqlAreKeptAsGiven) {
  // The length of 26 takes in the 25 characters written here and the literal's closing zero, so
  // the value has one zero byte inside and one at its end.
  std::string bytes("a\0b'c\"; DROP TABLE kv; --", 26);
  store.setString("k'; DELETE FROM kv; --", bytes);
  store.setInt("other", 7);
  // Both the key and the value contain SQL. Finding them unchanged, and the other key still there,
  // shows that they are handled as data.
  EXPECT_EQ(store.getString("k'; DELETE FROM kv; --"), bytes);
  EXPECT_EQ(store.getInt("other"), 7);
}

TEST_F(KvStoreTest, AbsentKeysGiveTheDefaults) {
  EXPECT_EQ(store.getInt("none", 5), 5);
  EXPECT_EQ(store.getBool("none", true), true);
  EXPECT_EQ(store.getFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(store.getDouble("none", -1.25), -1.25);
  EXPECT_EQ(store.getString("none", "x"), "x");
  EXPECT_FALSE(store.has("none"));
  std::string type, text;
  EXPECT_FALSE(store.rawValue("none", type, text));
}

TEST_F(KvStoreTest, OverwritingChangesTheTypeAndRemoveForgets) {
  store.setInt("k", 3);
  store.setString("k", "three");
  std::string type, text;
  ASSERT_TRUE(store.rawValue("k", type, text));
  EXPECT_EQ(type, "string");
  // The text "three" replaced the number and cannot be read as one, so the default comes back and
  // not the old 3.
  EXPECT_EQ(store.getInt("k", -1), -1);
  store.remove("k");
  EXPECT_FALSE(store.has("k"));
  EXPECT_EQ(store.getString("k", "gone"), "gone");
}

TEST_F(KvStoreTest, ReadingWithAnotherTypeConverts) {
  store.setInt("int", 12);
  store.setInt("zero", 0);
  store.setBool("yes", true);
  store.setDouble("pi", 3.75);
  store.setDouble("huge", 1e300);
  store.setString("numtext", " 17 ");
  store.setString("realtext", "2.5");
  store.setString("truetext", "true");
  store.setString("word", "hello");

  EXPECT_EQ(store.getString("int"), "12");
  EXPECT_EQ(store.getDouble("int"), 12.0);
  EXPECT_TRUE(store.getBool("int"));
  // A stored zero counts as false; the default of true applies only when there is no usable value.
  EXPECT_FALSE(store.getBool("zero", true));
  EXPECT_EQ(store.getInt("yes"), 1);
  EXPECT_EQ(store.getString("yes"), "true");
  // Fractions are cut off and not rounded: 3.75 gives 3, and the text "2.5" gives 2 below.
  EXPECT_EQ(store.getInt("pi"), 3);
  EXPECT_EQ(store.getFloat("pi"), 3.75f);
  EXPECT_EQ(store.getString("pi"), "3.75");
  // 1e300 does not fit an int, so the result stops at the largest one.
  EXPECT_EQ(store.getInt("huge"), std::numeric_limits<int>::max());
  // The spaces around the number in the text are ignored.
  EXPECT_EQ(store.getInt("numtext"), 17);
  EXPECT_EQ(store.getInt("realtext"), 2);
  EXPECT_EQ(store.getDouble("realtext"), 2.5);
  EXPECT_TRUE(store.getBool("truetext"));
  EXPECT_EQ(store.getInt("word", -9), -9);
  EXPECT_EQ(store.getDouble("word", 0.5), 0.5);
  EXPECT_TRUE(store.getBool("word", true));
}

TEST_F(KvStoreTest, ValuesSurviveClosingAndReopening) {
  store.setInt("level", 31);
  // NaN and infinity have no ordinary decimal form, so they are the values most easily lost on the
  // way through the file.
  store.setFloat("nan", std::nanf(""));
  store.setDouble("inf", std::numeric_limits<double>::infinity());
  store.close();
  EXPECT_EQ(store.getInt("level", -1), -1) << "a closed store reads defaults";
  ASSERT_TRUE(store.open(dir.file("store.db")));
  EXPECT_EQ(store.getInt("level"), 31);
  EXPECT_TRUE(std::isnan(store.getFloat("nan")));
  EXPECT_TRUE(std::isinf(store.getDouble("inf")));
}

TEST(KvStoreUnopened, ReadsDefaultsAndDropsSets) {
  KeyValueStore store;
  // Without an open file the set is dropped, and the flush that follows has nothing to do.
  store.setInt("k", 1);
  store.flush();
  EXPECT_FALSE(store.has("k"));
  EXPECT_EQ(store.getInt("k", 4), 4);
}

TEST(KvStoreDurability, ValuesSetByAProcessKilledRightAfterwardsAreKept) {
  stagetest::TempDir dir;
  const std::string path = dir.file("store.db");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // No store is open yet, so parent and child share no database connection across the fork.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    KeyValueStore store;
    // _exit ends the child without running the destructors and test clean-up it inherited from the
    // parent.
    if (!store.open(path)) _exit(2);
    for (int i = 0; i < 50; ++i) store.setInt("count" + std::to_string(i), i * 3);
    store.setString("last", "written before the kill");
    char done = 'x';
    // This byte tells the parent that every set has returned. Without it the kill could arrive
    // while values were still being written.
    if (write(pipeFds[1], &done, 1) != 1) _exit(3);
    // The child waits here with the store open, so neither a flush nor a close can help the values
    // onto the disk.
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, the read below returns 0 if the child ends
  // early, where it would otherwise wait forever.
  close(pipeFds[1]);
  char got = 0;
  ASSERT_EQ(read(pipeFds[0], &got, 1), 1);
  close(pipeFds[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Confirms that the child died from the signal and did not leave through one of its error exits.
  ASSERT_TRUE(WIFSIGNALED(status));

  KeyValueStore store;
  ASSERT_TRUE(store.open(path));
  // The default of -1 cannot be mistaken for a stored value, as i * 3 is never negative.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(store.getInt("count" + std::to_string(i), -1), i * 3);
  EXPECT_EQ(store.getString("last"), "written before the kill");
}

TEST(KvStoreDurability, AfterAFlushTheDatabaseFileAloneHoldsEverything) {
  // Power loss can take what only sat in the log; a flush must have put it into the main file.
  stagetest::TempDir dir;
  KeyValueStore store;
  ASSERT_TRUE(store.open(dir.file("store.db")));
  store.setInt("gold", 300);
  store.setString("name", "player");
  store.flush();
  // The first store is still open, so closing it has not moved anything into the main file; only
  // the flush can have done so.
  std::filesystem::copy_file(dir.file("store.db"), dir.file("copy.db"));

  KeyValueStore copy;
  ASSERT_TRUE(copy.open(dir.file("copy.db")));
  EXPECT_EQ(copy.getInt("gold"), 300);
  EXPECT_EQ(copy.getString("name"), "player");
}

TEST(KvStoreDamage, AFileThatIsNotAStoreIsKeptAsideAndAnEmptyStoreStarts) {
  stagetest::TempDir dir;
  const std::string path = dir.file("store.db");
  {
    std::ofstream junk(path, std::ios::binary);
    // 4096 equal bytes carry no database header, so the file cannot be taken for a store.
    junk << std::string(4096, '\x5a');
  }
  KeyValueStore store;
  ASSERT_TRUE(store.open(path));
  EXPECT_FALSE(store.has("anything"));
  store.setInt("fresh", 1);
  EXPECT_EQ(store.getInt("fresh"), 1);
  EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
  // The unchanged size shows that the old content was moved aside whole.
  EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), 4096u);
}

TEST(KvStoreOpen, AnUnreachablePathFailsAndTheStoreStaysUsableAsEmpty) {
  KeyValueStore store;
  EXPECT_FALSE(store.open("/nonexistent-dir-for-tessera/sub/store.db"));
  store.setInt("k", 1);
  // The failed open leaves the store as if it had never been opened: the set above was dropped, so
  // the default 2 comes back.
  EXPECT_EQ(store.getInt("k", 2), 2);
}

}  // namespace
