#pragma once
// The host's locale string in the one form the app's language choices read: a lower-case
// language, an underscore and an upper-case region ("zh_CN", "ja_JP", "en_US").
#include <string>

// Accepts what hosts and desktops hand in: a hyphen for the underscore ("zh-CN"), no region
// ("ja", which takes the language's usual region), a script ("zh-Hant" is Taiwan, "zh-Hans"
// mainland China), any letter case, an encoding or modifier ("ja_JP.UTF-8", "de_DE@euro"), and
// the older code "in" of Indonesian for "id". An empty, "C", "POSIX" or unreadable locale is
// "en_US".
std::string PUB_NormalizeLocale(const std::string& locale);
