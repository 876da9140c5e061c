// Any text through the one JSON reader, strict or hand-written, with a depth limit from the first
// byte: it never crashes, a refusal says why and leaves no document, what it accepts is no deeper
// than the limit, and written out it reads back to the same text (numbers to the last bit).
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "util/json_reader.h"

namespace {

int depthOf(const rapidjson::Value& root) {
  int deepest = 0;
  std::vector<std::pair<const rapidjson::Value*, int>> open{{&root, 1}};
  while (!open.empty()) {
    auto [v, depth] = open.back();
    open.pop_back();
    if (v->IsArray()) {
      deepest = std::max(deepest, depth);
      for (const auto& e : v->GetArray()) open.push_back({&e, depth + 1});
    } else if (v->IsObject()) {
      deepest = std::max(deepest, depth);
      for (const auto& m : v->GetObject()) open.push_back({&m.value, depth + 1});
    }
  }
  return deepest;
}

std::string written(const rapidjson::Document& doc) {
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  if (!doc.Accept(writer)) __builtin_trap();
  return std::string(out.GetString(), out.GetSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  jsonread::Options options;
  options.handWritten = (data[0] & 1) != 0;
  if (data[0] & 2) options.maxDepth = 1 + (data[0] >> 2);
  rapidjson::Document doc;
  std::string error;
  if (!jsonread::parse(text, doc, &error, options)) {
    if (error.empty() || !doc.IsNull()) __builtin_trap();
    return 0;
  }
  if (depthOf(doc) > options.maxDepth) __builtin_trap();
  const std::string once = written(doc);
  jsonread::Options strict;
  strict.maxDepth = options.maxDepth;
  rapidjson::Document again;
  if (!jsonread::parse(once, again, &error, strict)) __builtin_trap();
  if (written(again) != once) __builtin_trap();
  return 0;
}
