// Every place that reads JSON from outside, fed a file nested a million levels deep: each refuses
// it and carries on with what it had, where a recursive parse ran out of stack and took the app
// or the whole service down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/common_data_manager.h"
#include "framework/my_user_helper.h"
#include "games/blocks/rules/save_snapshot.h"
#include "games/plusone/rules/save_file.h"
#include "games/starlink/rules/star_map.h"
#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/progress.h"
#include "platform/settings.h"
#include "stage/data/keyframe_file.h"
#include "stage/data/layout_file.h"
#include "tests/framework/profile_fixture.h"
#include "tests/framework/record_bytes.h"
#include "tools/packbuilder/pack_layout.h"
#include "util/json_reader.h"
#if TESSERA_WITH_SERVICES
#include "services/http/online_answers.h"
#include "services/params/param_store.h"
#endif

namespace {

// Each level costs two characters as arrays and six as objects, so the two texts come to 2,000,000
// and 6,000,001 characters.
constexpr int kDepth = 1'000'000;

// Every bracket is closed, so the text is valid JSON and only its depth can be the reason for a
// refusal. A depth of 2 would give "[[]]".
std::string deepArrays() { return std::string(kDepth, '[') + std::string(kDepth, ']'); }

// Valid JSON as well, with the same key at each level and a number in the middle: a depth of 2
// would give {"a":{"a":1}}. Objects get a text of their own because a reader can refuse one kind
// at the top level and still descend into the other.
std::string deepObjects() {
  std::string text;
  // Five characters open a level and one closes it; the extra one is the digit in the middle.
  text.reserve(kDepth * 6 + 1);
  for (int i = 0; i < kDepth; ++i) text += "{\"a\":";
  text += "1";
  return text + std::string(kDepth, '}');
}

// The checks in readers() are plain lambdas, not members of the fixture, so the base class helpers
// they call through the reference are made public here.
class DeepJson : public ProfileDirTest {
 public:
  using ProfileDirTest::dir_;
  using ProfileDirTest::fileBytes;
  using ProfileDirTest::pathOf;
  using ProfileDirTest::writeFileBytes;

  // Wraps the payload with record_bytes::build before it is written. The plain JSON files, such as
  // settings.json, go straight to writeFileBytes instead.
  void writeRecord(const std::string& name, const std::string& payload) {
    writeFileBytes(name, record_bytes::build(payload, false, 0));
  }
};

// Each reader gets the deep text and the test fixture; it checks its own refusal and that what
// it held before is still there.
struct Reader {
  // Goes into the SCOPED_TRACE of the test, which is how a failure inside a shared lambda shows
  // which reader it belongs to.
  const char* name;
  // Runs twice on the same fixture, first with arrays and then with objects. Files from the first
  // run are still there in the second, so a check has to write its own input before it reads.
  std::function<void(const std::string& deep, DeepJson& t)> check;
};

// The list is built once, on the first call. The lambdas capture nothing: all they work on comes
// in through the two arguments or is created inside them.
const std::vector<Reader>& readers() {
  static const std::vector<Reader> all = {
      {"the reader itself",
       [](const std::string& deep, DeepJson&) {
         rapidjson::Document doc;
         std::string error;
         EXPECT_FALSE(jsonread::parse(deep, doc, &error));
         // The wording is checked too, so that a refusal for some other reason does not pass for
         // the depth limit.
         EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
       }},
      {"layout file",
       [](const std::string& deep, DeepJson&) {
         stage::LayoutFile layout;
         std::string error;
         EXPECT_FALSE(stage::parseLayout(deep, "deep.json", layout, &error));
         EXPECT_FALSE(error.empty());
         EXPECT_TRUE(layout.root.children.empty());
       }},
      {"keyframe file",
       [](const std::string& deep, DeepJson&) {
         stage::KeyframeFile file;
         std::string error;
         EXPECT_FALSE(stage::parseKeyframeFile(deep, "deep.json", file, &error));
         EXPECT_TRUE(file.empty());
       }},
      {"settings.json",
       [](const std::string& deep, DeepJson& t) {
         t.writeFileBytes("settings.json", deep);
         platform::Settings settings;
         // Set before the read, so a reader that resets or half fills the settings on its way to
         // failing shows up below.
         settings.windowTitle = "kept";
         std::string error;
         EXPECT_FALSE(platform::readSettingsFile(t.pathOf("settings.json"), settings, &error));
         EXPECT_EQ(settings.windowTitle, "kept");
         EXPECT_FALSE(error.empty());
       }},
      {"key-value data file",
       [](const std::string& deep, DeepJson& t) {
         t.writeRecord("deep.dat", deep);
         // Taken after the write and compared after Init, which catches a reader that answers a
         // bad file by saving an empty one over it.
         const std::string before = t.fileBytes("deep.dat");
         ns_common::CComonGameData data;
         EXPECT_EQ(data.Init("deep.dat"), -1);
         // "a" is the very key deepObjects uses, so getting the default 7 back shows that nothing
         // of the refused text was taken in.
         EXPECT_EQ(data.GetIntForkey("a", 7), 7);
         EXPECT_EQ(t.fileBytes("deep.dat"), before);  // refused, not replaced
       }},
      {"stored share configuration",
       [](const std::string& deep, DeepJson& t) {
         t.writeRecord(ns_common::MyUserHelper::kShareConfigFile, deep);
         const std::string before = t.fileBytes(ns_common::MyUserHelper::kShareConfigFile);
         ns_common::MyUserHelper profile;
         // An unreadable share file does not fail the start of the profile: init still succeeds
         // and only the share address is empty.
         EXPECT_TRUE(profile.init());
         EXPECT_EQ(profile.getShareUrl(1), "");
         EXPECT_EQ(t.fileBytes(ns_common::MyUserHelper::kShareConfigFile), before);
       }},
      {"share configuration from the server",
       [](const std::string& deep, DeepJson&) {
         ns_common::MyUserHelper profile;
         // A failed ASSERT leaves this lambda only; the loop in the test goes on with the next
         // reader.
         ASSERT_TRUE(profile.init());
         const std::string good = "{\"kvl_shareurl1\":\"https://example.org/a\"}";
         // A good answer goes in first, so that there is something for the deep one to destroy.
         profile.setCheckShareConfig(good.c_str(), static_cast<int>(good.size()));
         profile.setCheckShareConfig(deep.c_str(), static_cast<int>(deep.size()));
         EXPECT_EQ(profile.getShareUrl(1), "https://example.org/a");
       }},
      {"Sudoku level file",
       [](const std::string& deep, DeepJson&) {
         std::vector<std::string> levels{"kept"};
         EXPECT_FALSE(shudu::ParseLevelStrings(deep, levels));
         EXPECT_EQ(levels, std::vector<std::string>{"kept"});
       }},
      {"Sudoku UpdateCount.json",
       [](const std::string& deep, DeepJson&) { EXPECT_TRUE(shudu::ParseUpdateCount(deep).empty()); }},
      {"block puzzle data.json",
       [](const std::string& deep, DeepJson&) {
         // There is no error result to look at here, so a refusal is recognised by the default
         // value coming back.
         EXPECT_EQ(freeblock::DecodeSaveData(deep), freeblock::SAVE_DATA_VALUE{});
       }},
      {"click plus one ADDONE.data",
       [](const std::string& deep, DeepJson&) { EXPECT_EQ(plusone::DecodeSave(deep), plusone::SaveData{}); }},
      {"star link map",
       [](const std::string& deep, DeepJson&) {
         starlink::StarMap map;
         std::string error;
         EXPECT_FALSE(starlink::ReadMapEntry(deep, 1, map, error));
         EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
         EXPECT_EQ(map.n, 0);
       }},
      {"pack builder's star link count",
       [](const std::string& deep, DeepJson&) { EXPECT_EQ(packbuilder::StarLinkPassesIn(deep, 5), 0); }},
#if TESSERA_WITH_SERVICES
      {"service's parameter store",
       [](const std::string& deep, DeepJson& t) {
         t.writeFileBytes("parameters.json", deep);
         // One store object serves both halves of the check: it has to pick up the replaced file
         // without being built again.
         paramsvc::ParamStore store(t.pathOf("parameters.json"));
         EXPECT_FALSE(store.value("org.tessera.puzzle", "rating_mode"));
         // The service lives on and takes the operator's next file.
         t.writeFileBytes("parameters.json", "{\"org.tessera.puzzle\": {\"rating_mode\": \"2\"}}");
         EXPECT_EQ(store.value("org.tessera.puzzle", "rating_mode"), "2");
       }},
      {"service's share answer",
       [](const std::string& deep, DeepJson& t) {
         t.writeFileBytes("share.json", deep);
         // The refused file counts as no configuration, hence 404, and the same directory answers
         // 200 as soon as a readable file replaces it.
         EXPECT_EQ(httpsvc::shareConfigAnswer(t.dir_, "en").status, 404);
         t.writeFileBytes("share.json", "{\"*\": {\"kvl_shareurl1\": \"u\"}}");
         EXPECT_EQ(httpsvc::shareConfigAnswer(t.dir_, "en").status, 200);
       }},
#endif
  };
  return all;
}

TEST_F(DeepJson, EveryReaderRefusesAMillionNestedArraysAndObjects) {
  // Both texts are built once and passed by reference, since they run to megabytes and every
  // reader uses them.
  const std::string arrays = deepArrays();
  const std::string objects = deepObjects();
  for (const Reader& reader : readers()) {
    {
      // The braces end this trace before the next begins, so a failure carries one shape in its
      // message and not both.
      SCOPED_TRACE(std::string(reader.name) + ", arrays");
      reader.check(arrays, *this);
    }
    {
      SCOPED_TRACE(std::string(reader.name) + ", objects");
      reader.check(objects, *this);
    }
  }
}

}  // namespace
