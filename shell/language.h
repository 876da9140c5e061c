#pragma once
// The languages of the app.
//
// The system language (0..19, zorvane::common::getSystemLanguage) names the host's language; its
// code is what PUB_GetSysLanguageStr gives. The language variant (0..8, from the host's full
// locale string) is what the app's own texts follow: 1 simplified Chinese, 2 traditional Chinese,
// 3 Japanese, 4 Spanish, 5 Mexican Spanish, 6 Hindi, 7 Indonesian, 8 Vietnamese, 0 anything
// else; wherever texts are chosen by language, 1 and 2 take the Chinese text (2 the traditional
// one where it exists), 3 the Japanese one and every other value the English one.
#include <string>
#include <vector>

// The code of the host's system language: "en", "zh", "zh-TW", "fr", ... ("en" for any value
// outside 0..19).
const char* PUB_GetSysLanguageStr();
const char* PUB_GetSysLanguageStr(int systemLanguage);

namespace shell {

// By prefix of the locale, first match wins: "zh_TW"/"zh_HK" 2, "zh_" 1, "es_MX" 5, "es_" 4,
// "ja_" 3, "hi_" 6, "in_" 7, "vi_" 8, else 0.
int languageVariantForLocale(const std::string& locale);
// The variant of the host's locale.
int getLanguageVariant();

// The resource folders searched for the variant, in order: Chinese for 1 and 2, Japanese
// (falling back to the Chinese folders, without the shared "PublicRes" folders) for 3, English
// (falling back to Chinese) for every other value.
const std::vector<std::string>& searchPathsForVariant(int variant);
// Replaces the search list with the list of the host's variant; answers the variant.
int applyLanguageSearchPaths();

// One of three texts by variant: 1 and 2 Chinese, 3 Japanese, others English.
const char* textForVariant(int variant, const char* chinese, const char* japanese, const char* english);

}  // namespace shell
