/*
 * Checks two groups of global C strings that the screens read directly. The Tetris texts come from
 * whichever TetrisContent.xml the search list finds, so those tests write a resource, set the
 * search list, call the loader and then read the globals. The share texts come from the host's
 * locale and the platform settings, both of which must be in place before initShareContent() runs.
 * Callers hold bare pointers, so the tests look at the pointers' lifetime as well as at the text.
 */
#include <cstring>

#include "shell/share_content.h"
#include "shell/tetris_free_dict.h"
#include "startup_fixture.h"

namespace {

class TetrisDictTest : public StartupTest {};

TEST_F(TetrisDictTest, BeforeLoadingEveryTextIsEmptyNotNull) {
  for (const char* t : {N2048_Ln_RefreshBlockName, N2048_Ln_PopALiveInfo, N2048_Ln_TetrisNoGold, N2048_Ln_HexDeleteBlockInfo}) {
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "");
  }
}

// The lower-case ln_addblockname must not fill N2048_Ln_AddBlockName, and a key the file lacks
// leaves its text empty.
TEST_F(TetrisDictTest, EachKeyFillsItsTextAndAMissingFileChangesNothing) {
  writeResource("free_skin1/en/TetrisContent.xml",
                "<root>"
                "<Ln_RefreshBlockName>Refresh</Ln_RefreshBlockName>"
                "<Ln_RefreshBlockInfo>New pieces for 100 gold</Ln_RefreshBlockInfo>"
                "<Ln_PopALiveInfo>Use it now?</Ln_PopALiveInfo>"
                "<Ln_NoGold>gold not enough</Ln_NoGold>"
                "<Ln_HexDeleteBlockInfo>hex</Ln_HexDeleteBlockInfo>"
                "<ln_addblockname>wrong case</ln_addblockname>"
                "</root>");
  stage::FileUtils::instance().setSearchPaths({"free_skin1/en"});
  ASSERT_TRUE(initTrtrisFreeDict());
  EXPECT_STREQ(N2048_Ln_RefreshBlockName, "Refresh");
  EXPECT_STREQ(N2048_Ln_RefreshBlockInfo, "New pieces for 100 gold");
  EXPECT_STREQ(N2048_Ln_PopALiveInfo, "Use it now?");
  // The key in the file is Ln_NoGold, although the global it fills has Tetris in its name.
  EXPECT_STREQ(N2048_Ln_TetrisNoGold, "gold not enough");
  EXPECT_STREQ(N2048_Ln_HexDeleteBlockInfo, "hex");
  EXPECT_STREQ(N2048_Ln_AddBlockName, "");
  EXPECT_STREQ(N2048_Ln_GameOver_Hint, "");

  const char* kept = N2048_Ln_RefreshBlockName;
  stage::FileUtils::instance().setSearchPaths({"nowhere"});
  EXPECT_FALSE(initTrtrisFreeDict());
  // Compares addresses, not characters: a failed load must leave the pointer itself alone, not
  // swap in an equal copy.
  EXPECT_EQ(N2048_Ln_RefreshBlockName, kept);
  EXPECT_STREQ(N2048_Ln_RefreshBlockName, "Refresh");
}

TEST_F(TetrisDictTest, TextsOfAnEarlierLoadStayReadable) {
  writeResource("a/TetrisContent.xml", "<r><Ln_UndoName>Undo</Ln_UndoName></r>");
  writeResource("b/TetrisContent.xml", "<r><Ln_UndoName>撤销</Ln_UndoName></r>");
  stage::FileUtils::instance().setSearchPaths({"a"});
  ASSERT_TRUE(initTrtrisFreeDict());
  // Keeps the old pointer across a second load. Code that stored a text earlier still reads "Undo"
  // through it, so a load may neither free nor overwrite the previous strings.
  const char* first = N2048_Ln_UndoName;
  stage::FileUtils::instance().setSearchPaths({"b"});
  ASSERT_TRUE(initTrtrisFreeDict());
  EXPECT_STREQ(N2048_Ln_UndoName, "撤销");
  EXPECT_STREQ(first, "Undo");
}

struct ShareCase {
  const char* locale;
  const char* key1;
  const char* key2;
  const char* textStart;
};

class ShareContentTest : public StartupTest, public ::testing::WithParamInterface<ShareCase> {
 protected:
  // SetUp() installs the host with this value, so the locale is settled before the test body
  // starts.
  std::string locale() const override { return GetParam().locale; }
};

TEST_P(ShareContentTest, TheLanguageChoosesTheParameterNamesAndTheDefaultTextEndsWithTheLink) {
  platform::Settings s;
  s.downloadLink = "https://example.org/get";
  platform::setSettings(s);
  initShareContent();
  const auto& c = GetParam();
  EXPECT_STREQ(Ln_Online_Share_Content, c.key1);
  EXPECT_STREQ(Ln_Online_Share_Content_2, c.key2);
  const std::string text = Ln_Share_Content;
  // rfind with position 0 tries only the start of the text, which makes it a prefix test.
  EXPECT_EQ(text.rfind(c.textStart, 0), 0u) << text;
  // Lengths are in bytes: the full-width exclamation mark takes 3 in UTF-8 and the link 23, so the
  // last 26 bytes are compared.
  EXPECT_EQ(text.substr(text.size() - std::strlen("！https://example.org/get")), "！https://example.org/get");
  EXPECT_STREQ(Ln_Share_Content_2, Ln_Share_Content);
}

// zh_HK shares the simplified text and keys of zh_CN, and es_MX, which has no entry of its own,
// gets the English ones.
INSTANTIATE_TEST_SUITE_P(Cases, ShareContentTest,
                         ::testing::Values(ShareCase{"zh_CN", "ZhShare1", "ZhShare2", "这个游戏可以让博士头疼"},
                                           ShareCase{"zh_HK", "ZhShare1", "ZhShare2", "这个游戏可以让博士头疼"},
                                           ShareCase{"ja_JP", "JaShare1", "JaShare2", "このゲームは博士に悩ませ"},
                                           ShareCase{"en_US", "EnShare1", "EnShare2", "Come to play Sudoku together，"},
                                           ShareCase{"es_MX", "EnShare1", "EnShare2", "Come to play Sudoku together，"}),
                         [](const auto& info) { return caseName(info.param.locale); });

}  // namespace
