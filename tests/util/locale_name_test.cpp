/*
 * Runs one table of locale names through PUB_NormalizeLocale and compares each result with the
 * expected form.
 */
#include "util/locale_name.h"

#include <gtest/gtest.h>

namespace {

// Hosts and desktops name a locale in many ways; the app's language choices read the one form
// language, underscore, region.
TEST(LocaleName, EveryFormBecomesLanguageUnderscoreRegion) {
  // A lone language gets a default region (ja gives ja_JP). A script chooses the region only when
  // none is given: zh-Hant gives zh_TW, but zh_Hant_HK keeps HK. Charset and modifier endings are
  // dropped, id becomes in, and a name without a usable language falls back to en_US.
  struct Case {
    const char* given;
    const char* normal;
  } cases[] = {
      {"zh_CN", "zh_CN"},       {"zh-CN", "zh_CN"},        {"zh", "zh_CN"},
      {"zh_TW", "zh_TW"},       {"zh-tw", "zh_TW"},        {"zh-HK", "zh_HK"},
      {"zh-Hans", "zh_CN"},     {"zh-Hant", "zh_TW"},      {"zh-Hans-CN", "zh_CN"},
      {"zh_Hant_HK", "zh_HK"},  {"ja", "ja_JP"},           {"ja-JP", "ja_JP"},
      {"JA_jp", "ja_JP"},       {"ja_JP.UTF-8", "ja_JP"},  {"de_DE@euro", "de_DE"},
      {"en", "en_US"},          {"en-GB", "en_GB"},        {"es", "es_ES"},
      {"es-MX", "es_MX"},       {"fr", "fr_FR"},           {"vi", "vi_VN"},
      {"hi", "hi_IN"},          {"id_ID", "in_ID"},        {"in", "in_ID"},
      {"es-419", "es_419"},     {"", "en_US"},             {"C", "en_US"},
      {"POSIX", "en_US"},       {"C.UTF-8", "en_US"},      {"-", "en_US"},
      {"12_34", "en_US"},       {"zh__CN", "zh_CN"},
  };
  // The quotes make the empty name visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(PUB_NormalizeLocale(c.given), c.normal) << '"' << c.given << '"';
}

}  // namespace
