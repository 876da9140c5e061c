/*
 * Builds JSON text from host values: hostArgsToJson joins what hostValueToJson gives for each
 * argument, and hostValueToJson sends strings through jsonQuote, formats doubles itself and leaves
 * null, booleans and integers to describeHostValue.
 */
#include "platform/host_json.h"

#include <cmath>
#include <cstdio>

namespace platform {

std::string jsonQuote(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  // Read as unsigned, so UTF-8 bytes from 0x80 up do not turn negative, fall below 0x20 and get
  // escaped; they pass through unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string hostValueToJson(const HostValue& v) {
  if (auto p = std::get_if<std::string>(&v)) return jsonQuote(*p);
  if (auto p = std::get_if<double>(&v)) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(*p)) return "null";
    char buf[64];
    // Seventeen significant digits are enough for a double to read back as the same value.
    std::snprintf(buf, sizeof buf, "%.17g", *p);
    return buf;
  }
  return describeHostValue(v);
}

std::string hostArgsToJson(const HostArgs& args) {
  std::string out = "[";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ',';
    out += hostValueToJson(args[i]);
  }
  return out + "]";
}

}  // namespace platform
