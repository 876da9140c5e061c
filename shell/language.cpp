/*
 * Maps the device's locale to a variant number and picks resource folders and texts by it.
 * applyLanguageSearchPaths() reads the locale, installs the matching folder list in FileUtils and
 * returns the variant, which a caller can hand to textForVariant() so that texts and images agree.
 * The PUB_ functions stand apart and use the system language number instead.
 */
#include "shell/language.h"

#include "platform/zorvane_common.h"
#include "stage/data/file_utils.h"

const char* PUB_GetSysLanguageStr(int systemLanguage) {
  return zorvane::common::systemLanguageCode(systemLanguage);
}

const char* PUB_GetSysLanguageStr() { return PUB_GetSysLanguageStr(zorvane::common::getSystemLanguage()); }

namespace shell {

namespace {
// With a start position of 0, rfind tests only the beginning of the string and does not scan the
// rest.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

// Specific regions must be tested before their language: "zh_TW" gives 2 and "zh_CN" gives 1, but
// with the tests swapped both would give 1. The same holds for "es_MX" (5) and "es_ES" (4). The
// underscore is part of the match, so a bare "zh" falls through to 0, as does any other locale.
int languageVariantForLocale(const std::string& locale) {
  if (startsWith(locale, "zh_TW") || startsWith(locale, "zh_HK")) return 2;
  if (startsWith(locale, "zh_")) return 1;
  if (startsWith(locale, "es_MX")) return 5;
  if (startsWith(locale, "es_")) return 4;
  if (startsWith(locale, "ja_")) return 3;
  if (startsWith(locale, "hi_")) return 6;
  if (startsWith(locale, "in_")) return 7;
  if (startsWith(locale, "vi_")) return 8;
  return 0;
}

int getLanguageVariant() { return languageVariantForLocale(zorvane::common::getLocale()); }

// Variants 1 and 2 share one list, and everything other than 1 to 3 gets the English one. The
// lists are static, so the returned reference stays valid.
const std::vector<std::string>& searchPathsForVariant(int variant) {
  static const std::vector<std::string> kChinese = {
      "logo/zh",        "shudu_v4/zh/",    "shudu_v4/pub/",  "free_skin1/pub", "free_skin1/zh",
      "clik_addone/pub", "clik_addone/zh", "star_skins/pub", "star_skins/zh",  "pjlbx_skin1/pub",
      "pjlbx_skin1/zh", "susuan_v1/pub",   "susuan_v1/zh",   "PublicRes/pub/", "PublicRes/zh/"};
  static const std::vector<std::string> kJapanese = {
      "logo/ja",         "shudu_v4/ja/",    "shudu_v4/pub/",   "shudu_v4/zh/",   "free_skin1/pub",
      "free_skin1/ja",   "free_skin1/zh",   "clik_addone/pub", "clik_addone/ja", "clik_addone/zh",
      "star_skins/pub",  "star_skins/ja",   "star_skins/zh",   "pjlbx_skin1/pub", "pjlbx_skin1/ja",
      "pjlbx_skin1/zh",  "susuan_v1/pub",   "susuan_v1/ja",    "susuan_v1/zh"};
  static const std::vector<std::string> kEnglish = {
      "logo/en",         "shudu_v4/en/",    "shudu_v4/pub/",   "shudu_v4/zh/",    "free_skin1/pub",
      "free_skin1/en",   "free_skin1/zh",   "clik_addone/pub", "clik_addone/en",  "clik_addone/zh",
      "star_skins/pub",  "star_skins/en",   "star_skins/zh",   "pjlbx_skin1/pub", "pjlbx_skin1/en",
      "pjlbx_skin1/zh",  "susuan_v1/pub",   "susuan_v1/en",    "susuan_v1/zh",    "PublicRes/pub/",
      "PublicRes/en/",   "PublicRes/zh/"};
  if (variant == 1 || variant == 2) return kChinese;
  if (variant == 3) return kJapanese;
  return kEnglish;
}

int applyLanguageSearchPaths() {
  const int variant = getLanguageVariant();
  stage::FileUtils::instance().setSearchPaths(searchPathsForVariant(variant));
  return variant;
}

// The grouping must match searchPathsForVariant(), or texts and folders would come from different
// languages.
const char* textForVariant(int variant, const char* chinese, const char* japanese, const char* english) {
  if (variant == 1 || variant == 2) return chinese;
  if (variant == 3) return japanese;
  return english;
}

}  // namespace shell
