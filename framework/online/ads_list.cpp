/*
 * Turns the server's answer for a position into an AdsList, and such a list into cache text and
 * back. The server's text has version and order before the braces and the items inside them; the
 * cache text is a flat run of fields ending in ';', where each item carries its id and no picture
 * URL. In both readers a record's id equals its index in records, and order entries are checked
 * against that count, so callers can index records with them directly. Parsing works on views into
 * the caller's text and copies accepted values into strings before returning.
 */
#include "framework/online/ads_list.h"

#include <charconv>
#include <string_view>

namespace ns_common {

namespace {

// Empty parts are kept, so field positions stay fixed: "a,,b" gives three parts, and an empty text
// gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The text after `key` up to the next ';' (or the end), searched before `limit`.
std::optional<std::string_view> field(std::string_view text, std::string_view key, size_t limit) {
  // The first occurrence of the key decides: if it starts at or after the limit, the field counts
  // as missing.
  const size_t at = text.find(key);
  if (at == std::string_view::npos || at >= limit) return std::nullopt;
  const size_t begin = at + key.size();
  const size_t end = text.find(';', begin);
  return text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

// The whole view must be a number that fits an int, so "3x", " 3" and an overflowing value all
// fail.
bool number(std::string_view s, int& out) {
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Order entries that name a record; the rest are dropped.
std::vector<int> readOrder(std::string_view text, size_t records) {
  // Duplicates stay and show a record more than once per round: with three records, "2,0,2,9,x"
  // becomes 2, 0, 2. Entries past kAdOrderMax are dropped without failing the list.
  std::vector<int> order;
  if (text.empty()) return order;
  for (auto part : split(text, ',')) {
    int id = -1;
    if (order.size() < kAdOrderMax && number(part, id) && id >= 0 && size_t(id) < records) order.push_back(id);
  }
  return order;
}

bool fits(std::string_view s, size_t max) { return s.size() <= max; }

// The "item:" entries of a text (each up to the next ';').
std::optional<std::vector<std::string_view>> items(std::string_view text) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while ((at = text.find("item:", at)) != std::string_view::npos) {
    at += 5;
    const size_t end = text.find(';', at);
    out.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    // Tested after each push, so the 65th item rejects the whole text instead of cutting the list
    // short.
    if (out.size() > kAdRecordsMax) return std::nullopt;
    if (end == std::string_view::npos) break;
    // The search resumes at the ';' that ended this item, so an "item:" inside an item's own text
    // does not start another one.
    at = end;
  }
  return out;
}

AdsList closedList(std::string_view version) {
  AdsList list;
  list.version = std::string(version);
  return list;
}

}  // namespace

std::optional<AdsList> parseServerList(const std::string& text, int position) {
  const std::string_view all(text);
  const size_t open = all.find('{');
  const auto version = field(all, "version:", open == std::string_view::npos ? all.size() : open);
  if (!version || version->empty() || !fits(*version, kAdTextMax)) return std::nullopt;
  // Tested before the braces are required, so a bare "version:0;" is enough to close a list.
  if (*version == "0") return closedList(*version);
  const size_t close = all.find('}', open == std::string_view::npos ? 0 : open);
  if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
  const auto entries = items(all.substr(open + 1, close - open - 1));
  if (!entries) return std::nullopt;
  AdsList list;
  list.version = std::string(*version);
  list.closed = false;
  for (auto entry : *entries) {
    const auto parts = split(entry, ',');
    const bool withLink = position != 1;
    if (parts.size() < (withLink ? 4u : 3u)) continue;  // a short record carries nothing to show
    AdRecord r;
    // Ids count the records kept, not the entries read: if the second of three entries is too
    // short, the third gets id 1 and there is no gap.
    r.id = int(list.records.size());
    r.first = std::string(parts[0]);
    r.second = std::string(parts[1]);
    if (withLink) r.link = std::string(parts[2]);
    r.picture = std::string(parts[withLink ? 3 : 2]);
    if (!fits(r.first, kAdTextMax) || !fits(r.second, kAdTextMax) || !fits(r.link, kAdLinkMax) ||
        !fits(r.picture, kAdLinkMax))
      return std::nullopt;
    list.records.push_back(std::move(r));
  }
  // The order is searched before the opening brace, so "order:" inside an item is not taken for
  // it. It is read after the items because it is checked against their number.
  const auto order = field(all, "order:", open);
  list.order = readOrder(order.value_or(""), list.records.size());
  return list;
}

std::optional<AdsList> parseCacheFile(const std::string& text) {
  // Field by field in the order cacheFileText writes them, so no text inside a field is mistaken
  // for a key.
  auto fields = split(text, ';');
  // The writer ends each field with ';', so the split leaves one empty part at the end:
  // "version:7;order:0;item:a,b,c,0;" splits into four parts, of which three remain.
  if (!fields.empty() && fields.back().empty()) fields.pop_back();
  if (fields.empty() || fields[0].rfind("version:", 0) != 0) return std::nullopt;
  const std::string_view version = fields[0].substr(8);
  if (version.empty() || !fits(version, kAdTextMax)) return std::nullopt;
  if (version == "0") return closedList(version);
  AdsList list;
  list.version = std::string(version);
  list.closed = false;
  // A version alone is an open list without records, unlike version "0"; keeping its version lets
  // a later fetch see that nothing has changed.
  if (fields.size() == 1) return list;
  // At least two fields exist here, so the subtraction cannot wrap around.
  if (fields[1].rfind("order:", 0) != 0 || fields.size() - 2 > kAdRecordsMax) return std::nullopt;
  for (size_t i = 2; i < fields.size(); ++i) {
    if (fields[i].rfind("item:", 0) != 0) return std::nullopt;
    const auto parts = split(fields[i].substr(5), ',');
    int id = -1;
    // Records are written in id order; one out of place means the file is not ours.
    if (parts.size() != 4 || !number(parts[3], id) || id != int(list.records.size())) return std::nullopt;
    AdRecord r;
    r.id = id;
    r.first = std::string(parts[0]);
    r.second = std::string(parts[1]);
    r.link = std::string(parts[2]);
    if (!fits(r.first, kAdTextMax) || !fits(r.second, kAdTextMax) || !fits(r.link, kAdLinkMax)) return std::nullopt;
    list.records.push_back(std::move(r));
  }
  list.order = readOrder(fields[1].substr(6), list.records.size());
  return list;
}

std::string cacheFileText(const AdsList& list) {
  std::string out = "version:" + list.version + ";";
  // The order is left out along with the records, which is the one-field form parseCacheFile
  // accepts.
  if (list.records.empty()) return out;
  out += "order:";
  for (size_t i = 0; i < list.order.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(list.order[i]);
  }
  out += ';';
  // Picture URLs are not written, so records read back from the cache have an empty picture.
  // Commas and semicolons need no escaping, since parseServerList splits on both and no field can
  // contain them.
  for (const auto& r : list.records)
    out += "item:" + r.first + "," + r.second + "," + r.link + "," + std::to_string(r.id) + ";";
  return out;
}

}  // namespace ns_common
