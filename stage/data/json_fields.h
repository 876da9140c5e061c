#pragma once
// Typed reading of the fields of a JSON object for the hand-written file formats (layouts,
// keyframe animations). The first field of the wrong type stops the reading with a message that
// says where ("widget \"Button_ok\": \"tag\" must be an integer"); absent fields keep the value
// the caller set as default.
#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace stage::jsonfields {

// Reads a file people write by hand (comments and trailing commas allowed) through the app's one
// JSON reader. On failure fills error with the line and reason.
bool parseDocument(std::string_view text, rapidjson::Document& doc, std::string& error);

class Fields {
 public:
  Fields(const rapidjson::Value& object, std::string where, std::string& error)
      : obj_(object), where_(std::move(where)), error_(error) {}

  bool ok() const { return error_.empty(); }
  bool has(const char* key) const { return obj_.HasMember(key); }
  const rapidjson::Value* get(const char* key) const {
    auto it = obj_.FindMember(key);
    return it == obj_.MemberEnd() ? nullptr : &it->value;
  }
  const std::string& where() const { return where_; }

  bool fail(const std::string& what);

  bool string(const char* key, std::string& out, size_t maxLength = 4096);
  bool boolean(const char* key, bool& out);
  bool integer(const char* key, int& out, int min = INT32_MIN, int max = INT32_MAX);
  bool number(const char* key, float& out, float min = -1e7f, float max = 1e7f);
  // [x, y]; a single number sets both when allowSingle.
  bool pair(const char* key, float& x, float& y, bool allowSingle = false, float min = -1e7f,
            float max = 1e7f);
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with 0..255 parts.
  bool color(const char* key, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a, bool* present = nullptr);

 private:
  const rapidjson::Value& obj_;
  std::string where_;
  std::string& error_;
};

}  // namespace stage::jsonfields
