// Any bytes as an HTTP request head: the parser refuses or gives a request that holds together,
// within the header cap, and nothing a client sends reaches a value as a line break or a NUL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/http/http_request.h"

namespace {

bool isToken(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c <= 0x20 || c >= 0x7F || std::string_view("\"(),/:;<=>?@[\\]{}").find(char(c)) != std::string_view::npos)
      return false;
  return true;
}

bool hasControl(std::string_view s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view head(reinterpret_cast<const char*>(data), size);
  httpsvc::HeadLimits limits;
  limits.maxHeaders = 8;
  const httpsvc::ParsedHead parsed = httpsvc::parseRequestHead(head, limits);
  if (!parsed.request) {
    if (parsed.refusal != 400 && parsed.refusal != 431 && parsed.refusal != 505) __builtin_trap();
    return 0;
  }
  const httpsvc::HttpRequest& rq = *parsed.request;
  if (!isToken(rq.method) || rq.path.empty() || rq.path[0] != '/') __builtin_trap();
  if (rq.minorVersion != 0 && rq.minorVersion != 1) __builtin_trap();
  if (rq.headers.size() > limits.maxHeaders) __builtin_trap();
  if (hasControl(rq.query)) __builtin_trap();
  for (const auto& [name, value] : rq.headers) {
    if (!isToken(name)) __builtin_trap();
    for (char c : name)
      if (c >= 'A' && c <= 'Z') __builtin_trap();
    if (hasControl(value)) __builtin_trap();
    if (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t'))
      __builtin_trap();
  }
  // What the server asks of a request afterwards never fails on what the client sent.
  rq.keepAlive();
  rq.queryValue("lang");
  httpsvc::acceptsGzip(rq.header("accept-encoding"));
  if (const auto decoded = httpsvc::percentDecode(head, true); decoded && decoded->size() > head.size()) __builtin_trap();
  return 0;
}
