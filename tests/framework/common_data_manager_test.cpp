/*
 * Exercises the keyed store and its registry against real files in the fixture's profile folder.
 * Values go in through the setters, reach the file by Flush, Uninit or FlushAll, and are checked
 * in two ways: a fresh CComonGameData reads them back, or payloadOnFile parses the raw record
 * without going through the store. Because that parser sees only bytes on file, queued changes
 * have to be written before it is called. Init answers 0 when it loaded values and -1 when it
 * starts empty, and the object is usable in both cases.
 */
#include "framework/common_data_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "framework/file_rd.h"
#include "platform/settings.h"
#include "profile_fixture.h"
#include "record_bytes.h"

namespace {

using ns_common::CComonGameData;
using ns_common::CCommonDataManager;

class KeyValueFile : public ProfileDirTest {
 protected:
  // The checks are EXPECT because gtest's ASSERT macros return without a value and cannot stand in
  // a function that returns a string. A record that does not parse, or is scrambled, fails the
  // test, but the payload is still handed back for comparison.
  std::string payloadOnFile(const std::string& name) {
    record_bytes::Parsed p = record_bytes::parse(fileBytes(name), static_cast<unsigned char>(platform::settings().recordKeyByte));
    EXPECT_TRUE(p.ok) << name;
    EXPECT_FALSE(p.scrambled) << name;
    return p.payload;
  }
};

TEST_F(KeyValueFile, ValuesAreTypedAndSavedAsCompactJson) {
  {
    CComonGameData data;
    EXPECT_EQ(data.Init("ShuduCfg.dat"), -1);  // nothing on file yet
    data.SetIntForKey("level", 12);
    data.SetDoubleForKey("speed", 1.5);
    data.SetStrForKey("name", "Ann \"the\" player");
    // The new value takes the old member's place instead of moving to the end, so the JSON
    // expected below still starts with level.
    data.SetIntForKey("level", 13);  // replaces
    ASSERT_TRUE(data.Flush());
    EXPECT_EQ(payloadOnFile("ShuduCfg.dat"), "{\"level\":13,\"speed\":1.5,\"name\":\"Ann \\\"the\\\" player\"}");
  }
  CComonGameData again;
  EXPECT_EQ(again.Init("ShuduCfg.dat"), 0);
  struct Case {
    const char* key;
    int asInt;
    double asDouble;
    std::string asString;
  } cases[] = {
      // Each getter answers only for a member of its own kind.
      {"level", 13, -1.0, "def"},
      {"speed", -1, 1.5, "def"},
      {"name", -1, -1.0, "Ann \"the\" player"},
      {"absent", -1, -1.0, "def"},
  };
  // Asking for the wrong kind gives the caller's default: speed holds 1.5, so the int getter
  // answers -1 and the string getter "def".
  for (const Case& c : cases) {
    EXPECT_EQ(again.GetIntForkey(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(again.GetDoubleForkey(c.key, -1.0), c.asDouble) << c.key;
    EXPECT_EQ(again.GetStrForKey(c.key, "def"), c.asString) << c.key;
  }
  EXPECT_TRUE(again.HasKey("level"));
  EXPECT_FALSE(again.HasKey("absent"));
}

TEST_F(KeyValueFile, WholeNumberDoublesStayDoubles) {
  {
    CComonGameData data;
    data.Init("d.dat");
    // Saved as a bare 30, the value would come back as an integer and the double getter would
    // answer its default, -1.0.
    data.SetDoubleForKey("best", 30.0);
    data.Flush();
  }
  CComonGameData again;
  again.Init("d.dat");
  EXPECT_EQ(again.GetDoubleForkey("best", -1.0), 30.0);
}

TEST_F(KeyValueFile, ValuesJsonCannotHoldAreRefusedAndTheFileStaysReadable) {
  CComonGameData data;
  data.Init("n.dat");
  data.SetIntForKey("kept", 1);
  // JSON has no literal for NaN or infinity, and one such token would make the whole file
  // unreadable at the next Init.
  data.SetDoubleForKey("nan", std::nan(""));
  data.SetDoubleForKey("inf", std::numeric_limits<double>::infinity());
  data.SetIntForKey("after", 2);
  ASSERT_TRUE(data.Flush());
  EXPECT_EQ(payloadOnFile("n.dat"), "{\"kept\":1,\"after\":2}");
}

TEST_F(KeyValueFile, MissingEmptyOrInvalidFilesStartEmpty) {
  struct Case {
    const char* what;
    bool write;
    std::string bytes;
  } cases[] = {
      {"missing", false, ""},
      {"empty", true, ""},
      {"damaged record", true, "\x05\x00\x00\x00{}{}{oveR"},
      {"not JSON", true, record_bytes::build("level=3", false, 0)},
      {"a JSON array", true, record_bytes::build("[1,2,3]", false, 0)},
      {"cut JSON", true, record_bytes::build("{\"level\":", false, 0)},
      {"huge announced length", true, std::string("\xff\xff\xff\x7f", 4) + "{}over"},
  };
  for (const Case& c : cases) {
    // Each round leaves a good record in bad.dat, which would otherwise answer the "missing" case
    // with level 4.
    std::remove(pathOf("bad.dat").c_str());
    if (c.write) writeFileBytes("bad.dat", c.bytes);
    CComonGameData data;
    EXPECT_EQ(data.Init("bad.dat"), -1) << c.what;
    EXPECT_EQ(data.GetIntForkey("level", 7), 7) << c.what;
    // A change then replaces the bad file with a good one.
    data.SetIntForKey("level", 4);
    ASSERT_TRUE(data.Flush()) << c.what;
    CComonGameData again;
    EXPECT_EQ(again.Init("bad.dat"), 0) << c.what;
    EXPECT_EQ(again.GetIntForkey("level", 7), 4) << c.what;
  }
}

TEST_F(KeyValueFile, ABurstOfChangesIsOneWriteOfTheLastState) {
  CComonGameData data;
  data.Init("burst.dat");
  for (int i = 0; i < 200; ++i) data.SetIntForKey("t", i);
  data.Uninit();  // writes what is queued and closes
  EXPECT_EQ(payloadOnFile("burst.dat"), "{\"t\":199}");
  data.SetIntForKey("t", 500);  // closed: stays in memory only
  EXPECT_EQ(data.GetIntForkey("t", 0), 500);
  EXPECT_EQ(payloadOnFile("burst.dat"), "{\"t\":199}");
}

TEST_F(KeyValueFile, TheRegistryKeepsOneDataPerFile) {
  writeFileBytes("ShuduHisTm.dat", record_bytes::build("{\"best_1\":95}", false, 0));
  CCommonDataManager manager;
  CComonGameData* history = manager.GetCommonData("ShuduHisTm.dat");
  ASSERT_NE(history, nullptr);
  // Each save writes the whole object, so two objects on one file could overwrite each other's
  // changes.
  EXPECT_EQ(history, manager.GetCommonData("ShuduHisTm.dat"));
  EXPECT_EQ(history->GetIntForkey("best_1", 0), 95);
  CComonGameData* config = manager.GetCommonData("ShuduCfg.dat");
  EXPECT_NE(config, history);
  config->SetIntForKey("mode", 2);
  history->SetIntForKey("best_2", 120);
  manager.FlushAll();
  EXPECT_EQ(payloadOnFile("ShuduCfg.dat"), "{\"mode\":2}");
  // best_1 came from the file and best_2 was added later: loaded members are kept and written
  // first.
  EXPECT_EQ(payloadOnFile("ShuduHisTm.dat"), "{\"best_1\":95,\"best_2\":120}");
  EXPECT_EQ(CCommonDataManager::GetInstance(), CCommonDataManager::GetInstance());
}

}  // namespace
