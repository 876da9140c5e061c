// Any answer for a cross-promotion list: reading never crashes, a list it accepts names only its
// own records in its order, keeps every field within its size, and survives the trip through the
// cache file unchanged. The first byte picks the position (1 has no link field).
#include <cstdint>
#include <string>

#include "framework/online/ads_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int position = data[0] % 2 ? 1 : 12;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto list = ns_common::parseServerList(text, position);
  if (!list) return 0;
  if (list->records.size() > ns_common::kAdRecordsMax || list->order.size() > ns_common::kAdOrderMax) __builtin_trap();
  for (int id : list->order)
    if (id < 0 || size_t(id) >= list->records.size()) __builtin_trap();
  for (size_t i = 0; i < list->records.size(); ++i) {
    const auto& r = list->records[i];
    if (r.id != int(i) || r.first.size() > ns_common::kAdTextMax || r.link.size() > ns_common::kAdLinkMax) __builtin_trap();
  }
  const auto back = ns_common::parseCacheFile(ns_common::cacheFileText(*list));
  if (!back || back->version != list->version || back->closed != list->closed || back->order != list->order ||
      back->records.size() != list->records.size())
    __builtin_trap();
  for (size_t i = 0; i < list->records.size(); ++i)
    if (back->records[i].first != list->records[i].first || back->records[i].link != list->records[i].link)
      __builtin_trap();
  return 0;
}
