// Any bytes in a cache file: reading never crashes, and a file it accepts is written back as the
// same list (what the worker writes, it reads again).
#include <cstdint>
#include <string>

#include "framework/online/ads_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto list = ns_common::parseCacheFile(text);
  if (!list) return 0;
  for (int id : list->order)
    if (id < 0 || size_t(id) >= list->records.size()) __builtin_trap();
  const auto again = ns_common::parseCacheFile(ns_common::cacheFileText(*list));
  if (!again || again->version != list->version || again->order != list->order ||
      again->records.size() != list->records.size())
    __builtin_trap();
  return 0;
}
