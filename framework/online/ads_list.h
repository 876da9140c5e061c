#pragma once
// One cross-promotion list: its version, its records and the order they are shown in; the two
// texts it travels as (the server's answer, and the cache file kept in the writable directory).
//
// Pure text handling, no files or threads. Both readers distrust their input: a field above its
// size, a list without its braces or without "version:", or too many records make the whole text
// unreadable (the caller keeps what it had); an id in the order that names no record is skipped.
#include <optional>
#include <string>
#include <vector>

namespace ns_common {

inline constexpr size_t kAdTextMax = 127;   // first and second text
inline constexpr size_t kAdLinkMax = 511;   // link and picture URL
inline constexpr size_t kAdRecordsMax = 64;
inline constexpr size_t kAdOrderMax = 256;

namespace detail {
constexpr size_t digits(size_t n) { return n < 10 ? 1 : 1 + digits(n / 10); }
}  // namespace detail
// A bound on the text cacheFileText writes (reached but for the ids below 10): every field at
// its limit, the order full of the longest ids. The reader of the cache takes this much, so every list written reads back.
inline constexpr size_t kAdsCacheTextMax =
    (8 + kAdTextMax + 1) +                                             // version:V;
    (6 + kAdOrderMax * (detail::digits(kAdRecordsMax - 1) + 1)) +      // order:a,b,…;
    kAdRecordsMax * (5 + 2 * kAdTextMax + kAdLinkMax + 3 + detail::digits(kAdRecordsMax - 1) + 1);  // item:…;

struct AdRecord {
  int id = 0;  // its place in the list, from 0
  std::string first, second, link, picture;
};

struct AdsList {
  std::string version;     // "0": the position is closed
  bool closed = true;
  std::vector<AdRecord> records;
  std::vector<int> order;  // record ids, each < records.size()
};

// The server's answer for one position (1..20). Position 1 has no link field.
std::optional<AdsList> parseServerList(const std::string& text, int position);
// A cache file as written by cacheFileText.
std::optional<AdsList> parseCacheFile(const std::string& text);
// "version:V;order:a,b;item:first,second,link,id;…" or "version:V;" for a list without records.
std::string cacheFileText(const AdsList& list);

}  // namespace ns_common
