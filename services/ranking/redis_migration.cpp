#include "services/ranking/redis_migration.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "services/ranking/redis_layout.h"

namespace rankingsvc {
namespace {

constexpr const char* kOlderSet = "board:";

// A plain decimal user id, as the older layout wrote its members.
std::optional<int32_t> userIdOf(const std::string& text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const long long id = std::strtoll(text.c_str(), nullptr, 10);
  if (id <= 0 || id > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(id);
}

// A score that is a whole value in range, as the older layout wrote them.
std::optional<int32_t> valueOf(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v) || v != std::floor(v) || v < INT32_MIN ||
      v > INT32_MAX)
    return std::nullopt;
  return static_cast<int32_t>(v);
}

// The key's preference, fixed now as '1' (what the older layout read for a key without one) when
// it has none, so that today's first submission cannot fix another one under the moved points.
std::optional<char> preferenceOf(RedisLink& link, const std::string& prefix, const std::string& key) {
  const std::string pk = preferenceKey(prefix, key);
  auto r = link.pipeline({{"SET", pk, "1", "NX"}, {"GET", pk}});
  if (r[0].failed() || r[1].failed() || !r[1].isText()) return std::nullopt;
  return r[1].str() == "0" ? '0' : '1';
}

// One older set, page by page. False when the store failed.
bool moveSet(RedisLink& link, const std::string& prefix, const std::string& setKey, LayoutMove& out) {
  auto type = link.run({"TYPE", setKey});
  if (type.failed() || !type.isText()) return false;
  if (type.str() != "zset") {
    if (type.str() != "none") ++out.skipped;  // gone meanwhile is nothing to move
    return true;
  }
  const std::string key = setKey.substr(prefix.size() + std::char_traits<char>::length(kOlderSet));
  const auto pref = preferenceOf(link, prefix, key);
  if (!pref) return false;
  const std::string target = rankSetKey(prefix, key);
  std::string cursor = "0";
  ++out.sets;
  do {
    auto page = link.run({"ZSCAN", setKey, cursor, "COUNT", "500"});
    const auto items = page.stringsOf(1);
    if (page.failed() || !items || page.strings().size() != 2) return false;
    cursor = page.strings()[0];
    RedisCommand add{"ZADD", target, "LT"};
    for (size_t i = 0; i + 1 < items->size(); i += 2) {
      const auto user = userIdOf((*items)[i]);
      const auto value = valueOf((*items)[i + 1]);
      if (!user || !value) {
        ++out.skipped;
        continue;
      }
      add.push_back(std::to_string(storedScore(*pref, *value)));
      add.push_back(rankMember(*user));
      ++out.points;
    }
    if (add.size() > 3) {
      auto done = link.run(add);
      if (done.failed() || !done.isInteger()) return false;
    }
  } while (cursor != "0");
  return true;
}

}  // namespace

std::string literalPrefixPattern(const std::string& literal) {
  std::string out;
  for (char c : literal) {
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') out += '\\';
    out += c;
  }
  return out + "*";
}

LayoutMove moveOlderLayout(RedisLink& link, const std::string& prefix) {
  LayoutMove out;
  auto done = link.run({"GET", prefix + kLayoutKey});
  if (done.failed() || !(done.isText() || done.nil())) {
    out.error = "the store does not answer: " + link.lastError();
    return out;
  }
  if (done.isText() && done.str() == kLayoutMoved) {
    out.ok = true;
    return out;
  }
  const auto keys = link.keysMatching(literalPrefixPattern(prefix + kOlderSet));
  if (!keys) {
    out.error = "the store's keys cannot be listed: " + link.lastError();
    return out;
  }
  for (const auto& k : *keys)
    if (!moveSet(link, prefix, k, out)) {
      out.error = "the set " + k + " could not be moved: " + link.lastError();
      return out;
    }
  auto mark = link.run({"SET", prefix + kLayoutKey, kLayoutMoved});
  if (mark.failed()) {
    out.error = "the move could not be marked as done: " + link.lastError();
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace rankingsvc
