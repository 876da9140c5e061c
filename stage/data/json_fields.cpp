/*
 * Reads typed values out of one JSON object and keeps the first error in a string shared with the
 * caller. Each typed reader looks up its key, checks type and range on local copies, and writes
 * the caller's variables only when the whole value is good. Since ok() just means that the error
 * string is empty, the string must start out empty, and one failure makes the later reads return
 * false too. A caller can therefore chain reads or test once at the end.
 */
#include "stage/data/json_fields.h"

#include <cstdio>

#include "util/json_reader.h"

namespace stage::jsonfields {

namespace {

// %g keeps six significant digits, so the default limit of 1e7 shows as "1e+07" in messages.
std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Both bounds are allowed values. out is written even when the range check fails, so callers pass
// a local.
bool finiteIn(const rapidjson::Value& v, double min, double max, double& out) {
  if (!v.IsNumber()) return false;
  out = v.GetDouble();
  return std::isfinite(out) && out >= min && out <= max;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool parseDocument(std::string_view text, rapidjson::Document& doc, std::string& error) {
  jsonread::Options options;
  options.handWritten = true;
  return jsonread::parse(text, doc, &error, options);
}

// Always false, so a reader can return it directly; later errors never replace the first.
bool Fields::fail(const std::string& what) {
  if (error_.empty()) error_ = where_.empty() ? what : where_ + ": " + what;
  return false;
}

bool Fields::string(const char* key, std::string& out, size_t maxLength) {
  const rapidjson::Value* v = get(key);
  // An absent key gives true with out untouched, unless an earlier read failed; then the answer is
  // false whether the key is there or not.
  if (!v || !ok()) return ok();
  if (!v->IsString()) return fail(std::string("\"") + key + "\" must be a string");
  if (v->GetStringLength() > maxLength) {
    return fail(std::string("\"") + key + "\" is longer than " + std::to_string(maxLength) +
                " bytes");
  }
  // The explicit length keeps any NUL characters inside the string.
  out.assign(v->GetString(), v->GetStringLength());
  return true;
}

bool Fields::boolean(const char* key, bool& out) {
  const rapidjson::Value* v = get(key);
  if (!v || !ok()) return ok();
  if (!v->IsBool()) return fail(std::string("\"") + key + "\" must be true or false");
  out = v->GetBool();
  return true;
}

bool Fields::integer(const char* key, int& out, int min, int max) {
  const rapidjson::Value* v = get(key);
  if (!v || !ok()) return ok();
  // Compared as 64-bit before narrowing, so 3000000000 is refused instead of wrapping. A number
  // written as 1.0 is a double to RapidJSON and is refused too.
  if (!v->IsInt64() || v->GetInt64() < min || v->GetInt64() > max) {
    return fail(std::string("\"") + key + "\" must be an integer from " + std::to_string(min) +
                " to " + std::to_string(max));
  }
  out = static_cast<int>(v->GetInt64());
  return true;
}

bool Fields::number(const char* key, float& out, float min, float max) {
  const rapidjson::Value* v = get(key);
  if (!v || !ok()) return ok();
  double d;
  if (!finiteIn(*v, min, max, d)) {
    return fail(std::string("\"") + key + "\" must be a number from " + numberText(min) + " to " +
                numberText(max));
  }
  out = static_cast<float>(d);
  return true;
}

bool Fields::pair(const char* key, float& x, float& y, bool allowSingle, float min, float max) {
  const rapidjson::Value* v = get(key);
  if (!v || !ok()) return ok();
  double a, b;
  if (allowSingle && v->IsNumber()) {
    if (!finiteIn(*v, min, max, a)) {
      return fail(std::string("\"") + key + "\" must be within " + numberText(min) + " to " +
                  numberText(max));
    }
    x = y = static_cast<float>(a);
    return true;
  }
  // The size is checked before indexing, and both numbers before x is set, so a bad second one
  // leaves the pair unchanged.
  if (!v->IsArray() || v->Size() != 2 || !finiteIn((*v)[0], min, max, a) ||
      !finiteIn((*v)[1], min, max, b)) {
    return fail(std::string("\"") + key + "\" must be [x, y] with numbers from " +
                numberText(min) + " to " + numberText(max));
  }
  x = static_cast<float>(a);
  y = static_cast<float>(b);
  return true;
}

bool Fields::color(const char* key, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a, bool* present) {
  const rapidjson::Value* v = get(key);
  // Set before the early return: it tells whether the key exists, even if its value turns out bad.
  if (present) *present = v != nullptr;
  if (!v || !ok()) return ok();
  const std::string bad = std::string("\"") + key +
                          "\" must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] from 0 to 255";
  // Alpha starts at 255, not at the caller's a, so a colour with three parts is opaque.
  uint8_t parts[4] = {r, g, b, 255};
  if (v->IsString()) {
    std::string_view s(v->GetString(), v->GetStringLength());
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fail(bad);
    // i steps over digit pairs after the '#': "#FF8000" gives 255 at i = 0, 128 at i = 2 and 0 at
    // i = 4, then stops with alpha still 255.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) return fail(bad);
      parts[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
  } else if (v->IsArray() && (v->Size() == 3 || v->Size() == 4)) {
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
      const rapidjson::Value& p = (*v)[i];
      if (!p.IsInt() || p.GetInt() < 0 || p.GetInt() > 255) return fail(bad);
      parts[i] = static_cast<uint8_t>(p.GetInt());
    }
  } else {
    return fail(bad);
  }
  r = parts[0];
  g = parts[1];
  b = parts[2];
  a = parts[3];
  return true;
}

}  // namespace stage::jsonfields
