/*
 * Reads a rating mode, or a yes or no, out of comma-separated online texts. Each reader splits the
 * text into entries, looks for the one that fits this version or channel, and takes the fields
 * after its '='. Malformed numbers and modes outside 0 to 2 come back as no value, so the caller
 * can keep the mode it had.
 */
#include "framework/rating/comment_rules.h"

#include <vector>

#include "util/pub_string.h"

namespace ns_common {

namespace {
std::vector<std::string> splitOn(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  PUB_Split(text, separator, parts);  // an empty text gives no parts
  return parts;
}

std::optional<int> number(const std::string& text) {
  int v = 0;
  if (PUB_atoi(text.c_str(), v) != 0) return std::nullopt;
  return v;
}

std::optional<int> mode(const std::string& text) {
  auto v = number(text);
  if (!v || *v < 0 || *v > 2) return std::nullopt;
  return v;
}
}  // namespace

std::optional<int> gooCommentMode(const std::string& text, const std::string& version, bool overseas, int dayOfPlay) {
  for (const auto& entry : splitOn(text, ",")) {
    if (entry.rfind(version + "=", 0) != 0) continue;
    const auto parts = splitOn(entry, "=");
    // Overseas reads parts 1 to 3, home 4 to 6, hence seven. For "1.2=0=1=5=1=2=3" at home, days
    // is 3: day 2 gives mode 1, day 3 gives mode 2.
    if (parts.size() < 7) return std::nullopt;
    const size_t at = overseas ? 1 : 4;
    const auto early = mode(parts[at]), late = mode(parts[at + 1]);
    const auto days = number(parts[at + 2]);
    if (!early || !late || !days || *days <= 0) return std::nullopt;
    return dayOfPlay < *days ? *early : *late;
  }
  return std::nullopt;
}

bool adrCommentLimitAllowsReward(const std::string& text, const std::string& channel, const std::string& region) {
  // An empty channel would be found in any entry, so it is refused first.
  if (channel.empty()) return false;
  for (const auto& entry : splitOn(text, ",")) {
    if (entry.find(channel) == std::string::npos) continue;
    const auto parts = splitOn(entry, "=");
    if (parts.size() < 2 || parts[1].empty()) return false;
    // Empty pieces are passed over because find would match them in any region and refuse the
    // reward.
    for (const auto& listed : splitOn(parts[1], "、"))
      if (!listed.empty() && region.find(listed) != std::string::npos) return false;
    return true;
  }
  return false;
}

std::optional<int> adrCommentSetMode(const std::string& text, const std::string& channel, const std::string& version) {
  std::optional<int> found;
  const std::string prefix = channel + "=" + version + "=";
  for (const auto& entry : splitOn(text, ",")) {
    // The mode must be exactly one character: "c=1.0=2" counts, "c=1.0=12" does not. A digit above
    // 2 leaves an earlier match standing.
    if (entry.size() != prefix.size() + 1 || entry.rfind(prefix, 0) != 0) continue;
    if (auto m = mode(entry.substr(prefix.size()))) found = m;
  }
  return found;
}

}  // namespace ns_common
