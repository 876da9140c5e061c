/*
 * Checks how the host's locale becomes a language variant number and how that number picks
 * resource folders, language codes and texts. Fixtures override locale() to give the locale of a
 * test, and applyLanguageSearchPaths() then installs the folder list in the shared FileUtils. File
 * lookups after that show which folder wins. The lists and the text choice are also tested on
 * their own, without a host.
 */
#include "shell/language.h"

#include "startup_fixture.h"

namespace {

// One locale with the variant it must choose, the first folder searched, and whether PublicRes is
// among the folders.
struct VariantCase {
  const char* locale;
  int variant;
  const char* firstFolder;
  bool hasPublicRes;
};

class LanguageVariantTest : public StartupTest, public ::testing::WithParamInterface<VariantCase> {
 protected:
  std::string locale() const override { return GetParam().locale; }
};

TEST_P(LanguageVariantTest, TheLocaleChoosesTheVariantAndItsSearchList) {
  const auto& c = GetParam();
  // Three routes must agree: the table read with an explicit locale, the variant taken from the
  // host, and the call that installs the search list. That last call must come before the paths
  // are read below.
  EXPECT_EQ(shell::languageVariantForLocale(c.locale), c.variant);
  EXPECT_EQ(shell::getLanguageVariant(), c.variant);
  EXPECT_EQ(shell::applyLanguageSearchPaths(), c.variant);
  const auto& paths = stage::FileUtils::instance().searchPaths();
  ASSERT_FALSE(paths.empty());
  // Installed paths end in a slash, while the list may hold "logo/zh" without one. asSearched
  // brings the whole list into the installed form for the next comparison.
  EXPECT_EQ(paths.front(), std::string(c.firstFolder) + "/");
  EXPECT_EQ(paths, asSearched(shell::searchPathsForVariant(c.variant)));
  bool publicRes = false;
  // rfind with start 0 matches only at the beginning, so this asks whether a path starts with
  // PublicRes.
  for (const auto& p : paths) publicRes = publicRes || p.rfind("PublicRes", 0) == 0;
  EXPECT_EQ(publicRes, c.hasPublicRes);
}

// The region matters for Chinese (zh_CN and zh_SG give 1, zh_TW and zh_HK give 2) and for Spanish
// (es_ES gives 4, es_MX gives 5). Unlisted languages and an empty locale give 0, English. Only
// Japanese goes without PublicRes.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageVariantTest,
                         ::testing::Values(VariantCase{"zh_HK", 2, "logo/zh", true}, VariantCase{"zh_TW", 2, "logo/zh", true},
                                           VariantCase{"zh_SG", 1, "logo/zh", true}, VariantCase{"zh_CN", 1, "logo/zh", true},
                                           VariantCase{"ja_JP", 3, "logo/ja", false},
                                           VariantCase{"es_MX", 5, "logo/en", true}, VariantCase{"es_ES", 4, "logo/en", true},
                                           VariantCase{"hi_IN", 6, "logo/en", true}, VariantCase{"in_ID", 7, "logo/en", true},
                                           VariantCase{"vi_VN", 8, "logo/en", true}, VariantCase{"en_US", 0, "logo/en", true},
                                           VariantCase{"fr_FR", 0, "logo/en", true},
                                           VariantCase{"", 0, "logo/en", true}),
                         [](const auto& info) { return caseName(info.param.locale); });

// The table reads only the regular form; the host hands the locale over in that form, so a host
// given "zh" or "ja-JP" chooses Chinese or Japanese for every text and folder alike.
class ShortLocaleTest : public StartupTest {
 protected:
  std::string locale() const override { return "zh"; }
};

TEST_F(ShortLocaleTest, TheHostsLocaleIsInRegularFormBeforeTheTableReadsIt) {
  // Given directly, "zh" is not in the table and falls to 0. Through the host the same setting
  // gives 1, so the regular form is made before the lookup.
  EXPECT_EQ(shell::languageVariantForLocale("zh"), 0);
  EXPECT_EQ(shell::getLanguageVariant(), 1);
  EXPECT_EQ(shell::applyLanguageSearchPaths(), 1);
  EXPECT_EQ(stage::FileUtils::instance().searchPaths().front(), "logo/zh/");
}

TEST(SearchListTest, TheListsHoldTheFoldersInTheirOrder) {
  // The whole list is compared because order decides: a file found in an earlier folder hides one
  // of the same name in a later folder.
  const std::vector<std::string> chinese = {
      "logo/zh",        "shudu_v4/zh/",    "shudu_v4/pub/",  "free_skin1/pub", "free_skin1/zh",
      "clik_addone/pub", "clik_addone/zh", "star_skins/pub", "star_skins/zh",  "pjlbx_skin1/pub",
      "pjlbx_skin1/zh", "susuan_v1/pub",   "susuan_v1/zh",   "PublicRes/pub/", "PublicRes/zh/"};
  EXPECT_EQ(shell::searchPathsForVariant(1), chinese);
  EXPECT_EQ(shell::searchPathsForVariant(2), chinese);
  const auto& ja = shell::searchPathsForVariant(3);
  ASSERT_EQ(ja.size(), 19u);
  // Japanese searches the shared folder before the Chinese one, the reverse of the Chinese list,
  // where zh/ comes before pub/.
  EXPECT_EQ(ja[2], "shudu_v4/pub/");
  EXPECT_EQ(ja[3], "shudu_v4/zh/");
  EXPECT_EQ(ja.back(), "susuan_v1/zh");
  const auto& en = shell::searchPathsForVariant(0);
  ASSERT_EQ(en.size(), 22u);
  EXPECT_EQ(en[1], "shudu_v4/en/");
  // The Chinese folder comes last, so it only supplies what the shared and English folders lack.
  EXPECT_EQ(std::vector<std::string>(en.end() - 3, en.end()),
            (std::vector<std::string>{"PublicRes/pub/", "PublicRes/en/", "PublicRes/zh/"}));
  // Spanish, Vietnamese and English differ in variant but use the same folders.
  EXPECT_EQ(shell::searchPathsForVariant(5), en);
  EXPECT_EQ(shell::searchPathsForVariant(8), en);
}

class JapaneseFallbackTest : public StartupTest {
 protected:
  std::string locale() const override { return "ja_JP"; }
};

TEST_F(JapaneseFallbackTest, FilesWithoutTranslationComeFromTheChineseFolderButNotFromPublicRes) {
  writeResource("shudu_v4/zh/only_zh.png", "zh");
  writeResource("shudu_v4/ja/both.png", "ja");
  // The same name exists in both folders with different content, so the text read back tells which
  // folder won.
  writeResource("shudu_v4/zh/both.png", "zh");
  writeResource("PublicRes/pub/only_public.png", "pub");
  writeResource("PublicRes/zh/only_public_zh.png", "pub");
  shell::applyLanguageSearchPaths();
  auto& files = stage::FileUtils::instance();
  EXPECT_EQ(files.readText("only_zh.png"), "zh");
  EXPECT_EQ(files.readText("both.png"), "ja");
  // The files exist on disk, so not finding them shows that PublicRes is really left out of the
  // Japanese list.
  EXPECT_FALSE(files.isFileExist("only_public.png"));
  EXPECT_FALSE(files.isFileExist("only_public_zh.png"));
}

class EnglishFallbackTest : public StartupTest {};

TEST_F(EnglishFallbackTest, EnglishFindsPublicResAndFallsBackToChinese) {
  writeResource("shudu_v4/zh/only_zh.png", "zh");
  writeResource("PublicRes/pub/only_public.png", "pub");
  writeResource("PublicRes/en/common.png", "en");
  writeResource("PublicRes/zh/common.png", "zh");
  shell::applyLanguageSearchPaths();
  auto& files = stage::FileUtils::instance();
  EXPECT_EQ(files.readText("only_zh.png"), "zh");
  EXPECT_EQ(files.readText("only_public.png"), "pub");
  // common.png is in both PublicRes/en and PublicRes/zh, and the English one is searched first.
  EXPECT_EQ(files.readText("common.png"), "en");
}

class SysLanguageStrTest : public StartupTest {};

TEST_F(SysLanguageStrTest, TheCodeFollowsTheHostAndIsEnglishOutsideTheTable) {
  EXPECT_STREQ(PUB_GetSysLanguageStr(), "en");
  // The answer changes while the test runs, so the code must be asked from the host on each call
  // and not kept from the first one.
  ASSERT_TRUE(host().setAnswer("getLocaleStatic zh_TW"));
  EXPECT_STREQ(PUB_GetSysLanguageStr(), "zh-TW");
  ASSERT_TRUE(host().setAnswer("getLocaleStatic ja_JP"));
  EXPECT_STREQ(PUB_GetSysLanguageStr(), "ja");
  // With an argument, the number picks the code and the host's locale, still Japanese here, has no
  // say. 19 is inside the table, while 20, -1 and 1000 are outside it and give "en".
  EXPECT_STREQ(PUB_GetSysLanguageStr(19), "bg");
  EXPECT_STREQ(PUB_GetSysLanguageStr(20), "en");
  EXPECT_STREQ(PUB_GetSysLanguageStr(-1), "en");
  EXPECT_STREQ(PUB_GetSysLanguageStr(1000), "en");
}

TEST(TextForVariantTest, ChineseForOneAndTwoJapaneseForThreeEnglishOtherwise) {
  for (int v : {1, 2}) EXPECT_STREQ(shell::textForVariant(v, "zh", "ja", "en"), "zh");
  EXPECT_STREQ(shell::textForVariant(3, "zh", "ja", "en"), "ja");
  // Values outside the known variants, such as -1, take the English text as well.
  for (int v : {0, 4, 5, 6, 7, 8, -1}) EXPECT_STREQ(shell::textForVariant(v, "zh", "ja", "en"), "en");
}

}  // namespace
