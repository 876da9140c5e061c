/*
 * Reduces a locale string to language and region by cutting it into parts and sorting these by
 * length and letter kind. The first part must be a plausible language or the fallback is returned.
 * Later parts may supply a script and a region, and a missing region is derived from the language
 * and, for Chinese, the script.
 */
#include "util/locale_name.h"

#include <cctype>
#include <vector>

namespace {

constexpr const char* kFallback = "en_US";

// Taking unsigned char matters: the ctype tests are undefined for negative values. An empty string
// fails.
bool allOf(const std::string& s, int (*test)(int)) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!test(c)) return false;
  return true;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The region a language means when none is named; the language's own letters otherwise
// ("fr" is France, "de" Germany).
std::string usualRegion(const std::string& language, const std::string& script) {
  // The script is compared in lower case, as the caller stores it.
  if (language == "zh") return script == "hant" ? "TW" : "CN";
  static const struct {
    const char* language;
    const char* region;
  } kRegions[] = {{"en", "US"}, {"ja", "JP"}, {"hi", "IN"}, {"in", "ID"}, {"vi", "VN"},
                  {"ko", "KR"}, {"uk", "UA"}, {"nb", "NO"}, {"ar", "SA"}};
  for (const auto& r : kRegions)
    if (language == r.language) return r.region;
  return upper(language);
}

}  // namespace

std::string PUB_NormalizeLocale(const std::string& locale) {
  const std::string name = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  std::string part;
  // The added "_" flushes the last part; empty parts, as in "zh__CN", are dropped.
  for (char c : name + "_") {
    if (c == '_' || c == '-') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3 || !allOf(parts[0], isalpha))
    return kFallback;
  std::string language = lower(parts[0]);
  if (language == "id") language = "in";  // the code the variant table knows Indonesian by
  if (language == "c" || language == "posix") return kFallback;
  std::string script;
  std::string region;
  // Stops at the first region, so "zh_Hant_HK" stores the script, then takes HK and gives "zh_HK".
  // A three-digit area such as "es_419" counts as a region too.
  for (size_t i = 1; i < parts.size() && region.empty(); ++i) {
    const std::string& p = parts[i];
    if (p.size() == 4 && allOf(p, isalpha)) script = lower(p);
    else if ((p.size() == 2 && allOf(p, isalpha)) || (p.size() == 3 && allOf(p, isdigit))) region = upper(p);
  }
  if (region.empty()) region = usualRegion(language, script);
  return language + "_" + region;
}
