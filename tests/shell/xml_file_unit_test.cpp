/*
 * Checks how one text is fetched from an XML file by its element name. init() looks the file up
 * through the search list and reports only whether it was found; getStringByKey() then reads the
 * file and returns the text of the first matching child directly under the root. Whatever cannot
 * be found or parsed comes back as an empty string, so callers cannot tell a missing key from an
 * empty element.
 */
#include "shell/xml_file_unit.h"

#include "startup_fixture.h"

namespace {

class XmlFileUnitTest : public StartupTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it makes the directory and resource root that
    // writeResource() writes into.
    StartupTest::SetUp();
    writeResource("texts.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<texts>\n"
                  "  <A>first A</A>\n"
                  "  <TaskRewardDecs>Finish %d levels to get %d hints</TaskRewardDecs>\n"
                  "  <Empty></Empty>\n"
                  "  <Closed/>\n"
                  "  <Nested><inner>deep</inner></Nested>\n"
                  "  <Spaced>  two  spaces </Spaced>\n"
                  "  <Chinese>金币不足</Chinese>\n"
                  "  <A>second A</A>\n"
                  "</texts>\n");
  }
};

struct KeyCase {
  const char* key;
  const char* value;
};

class XmlKeyTest : public XmlFileUnitTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(XmlKeyTest, AKeyGivesTheTextOfTheFirstChildOfThatExactName) {
  XMLFileUnit unit;
  ASSERT_TRUE(unit.init("texts.xml"));
  EXPECT_EQ(unit.getStringByKey(GetParam().key), GetParam().value) << GetParam().key;
}

// "Nested" is empty because its text belongs to <inner>, "inner" because it is not directly under
// the root, and "texts" because it is the root itself. The index in front keeps the test names
// unique, as the framework demands; the empty key becomes "11_empty".
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlKeyTest,
    ::testing::Values(KeyCase{"TaskRewardDecs", "Finish %d levels to get %d hints"},  // the second child
                      KeyCase{"taskrewarddecs", ""},                                  // case matters
                      KeyCase{"TaskRewardDec", ""},                                   // no prefix match
                      KeyCase{"A", "first A"},                                        // first of two
                      KeyCase{"Empty", ""}, KeyCase{"Closed", ""}, KeyCase{"Nested", ""},
                      KeyCase{"Spaced", "  two  spaces "},  // whitespace kept as written
                      KeyCase{"Chinese", "金币不足"}, KeyCase{"inner", ""}, KeyCase{"texts", ""},
                      KeyCase{"", ""}),
    [](const auto& info) { return std::to_string(info.index) + "_" + caseName(info.param.key); });

TEST_F(XmlFileUnitTest, AMissingFileLeavesTheUnitEmpty) {
  XMLFileUnit unit;
  EXPECT_FALSE(unit.init("nowhere.xml"));
  EXPECT_EQ(unit.getStringByKey("A"), "");
  // A unit on which init() was never called answers like one whose init() failed.
  XMLFileUnit never;
  EXPECT_EQ(never.getStringByKey("A"), "");
}

// A true result from init() says nothing about the content. In broken.xml the text "open" follows
// <A>, yet the unclosed document yields nothing.
TEST_F(XmlFileUnitTest, EmptyOrBrokenFilesGiveEmptyTexts) {
  writeResource("empty.xml", "");
  writeResource("broken.xml", "<texts><A>open");
  writeResource("plain.xml", "A=1");
  for (const char* name : {"empty.xml", "broken.xml", "plain.xml"}) {
    XMLFileUnit unit;
    EXPECT_TRUE(unit.init(name)) << name;
    EXPECT_EQ(unit.getStringByKey("A"), "") << name;
  }
}

// The unit remembers which file to read, not its content, so a change made after init() shows in
// the next lookup.
TEST_F(XmlFileUnitTest, EachLookupReadsTheFileAgain) {
  XMLFileUnit unit;
  ASSERT_TRUE(unit.init("texts.xml"));
  writeResource("texts.xml", "<texts><A>replaced</A></texts>");
  EXPECT_EQ(unit.getStringByKey("A"), "replaced");
}

TEST_F(XmlFileUnitTest, TheSearchListPicksTheLanguagesFile) {
  writeResource("shudu_v4/en/shudu.xml", "<t><Title>Levels</Title></t>");
  writeResource("shudu_v4/zh/shudu.xml", "<t><Title>关卡</Title></t>");
  // Both folders hold a shudu.xml and the earlier entry wins, so "Levels" is read until the
  // English folder leaves the list.
  stage::FileUtils::instance().setSearchPaths({"shudu_v4/en/", "shudu_v4/zh/"});
  XMLFileUnit en;
  ASSERT_TRUE(en.init("shudu.xml"));
  EXPECT_EQ(en.getStringByKey("Title"), "Levels");
  stage::FileUtils::instance().setSearchPaths({"shudu_v4/zh/"});
  XMLFileUnit zh;
  ASSERT_TRUE(zh.init("shudu.xml"));
  EXPECT_EQ(zh.getStringByKey("Title"), "关卡");
}

}  // namespace
