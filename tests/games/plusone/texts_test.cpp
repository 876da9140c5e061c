// The text table of the number games and the lines the result screen builds from it.
#include <gtest/gtest.h>

#include "games/plusone/dialogs/over_scene.h"
#include "games/plusone/rules/game_items.h"
#include "games/plusone/texts.h"
#include "stage/data/file_utils.h"

namespace plusone {
namespace {

// The file utilities are one shared instance, so this setting outlasts the test that makes it. It
// must run before the text table is loaded, since the search paths select the English texts.
void UseEnglishResources() {
  auto& files = stage::FileUtils::instance();
  files.setResourceRoot(std::string(TESSERA_BINARY_DIR) + "/resources");
  files.setSearchPaths({"clik_addone/pub", "clik_addone/en"});
}

TEST(PlusOneTexts, TheTableIsLoadedOnceHoweverOftenTheGameOpens) {
  UseEnglishResources();
  ASSERT_TRUE(N2048_initAppLangDict());
  const int copies = N2048_textCopyCount();
  EXPECT_GT(copies, 0);
  // Keeps the pointer itself, not a copy of the text: the later comparison of addresses shows that
  // 100 more calls neither replaced nor moved the string.
  const char* noGold = N2048_Ln_NoGold;
  for (int visit = 0; visit < 100; ++visit) N2048_initAppLangDict();
  EXPECT_EQ(N2048_textCopyCount(), copies);
  EXPECT_EQ(N2048_Ln_NoGold, noGold);  // a text a screen still holds stays valid
  EXPECT_STREQ(N2048_Ln_NoGold, "Not enough gold");
  EXPECT_EQ(Item(ItemId::MagicColor).name, "Change");
}

TEST(PlusOneResult, TheShareBeatenShowsOnlyWhenTheAnswerCountsSomebody) {
  UseEnglishResources();
  ASSERT_TRUE(N2048_initAppLangDict());
  // The share is the middle count over the sum: 2 of 4 gives 50%, 7 of 7 gives 100%.
  EXPECT_EQ(BeatLine({{1, 2, 1}}), "You beat 50% of players");
  EXPECT_EQ(BeatLine({{0, 7, 0}}), "You beat 100% of players");
  EXPECT_FALSE(BeatLine({{0, 0, 0}}));   // nobody answered: nothing to divide by
  EXPECT_FALSE(BeatLine({{-1, 2, 0}}));  // a damaged answer
}

}  // namespace
}  // namespace plusone
