#pragma once
// The head of an HTTP/1.x request read into parts, and the one byte range a request may ask for.
// Pure functions over text: the server reads the bytes, this decides what they mean, within caps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httpsvc {

struct HttpRequest {
  std::string method;
  std::string path;   // percent-decoded
  std::string query;  // as sent, after '?'
  int minorVersion = 1;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case

  // The first header of that (lower-case) name, or nothing.
  const std::string* header(std::string_view name) const;
  // The percent-decoded value of a query parameter; "" when absent or not decodable.
  std::string queryValue(std::string_view name) const;
  // Whether the connection may carry another request after this one.
  bool keepAlive() const;
};

struct HeadLimits {
  size_t maxHeaders = 64;
};

// A request head (everything before the empty line, without it); the status to refuse it with
// otherwise (400, 431, 505).
struct ParsedHead {
  std::optional<HttpRequest> request;
  int refusal = 400;
};
ParsedHead parseRequestHead(std::string_view head, const HeadLimits& limits);

// Percent-decoding of a path or query part; nothing when a '%' is not followed by two hex digits.
std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace);

// What a Range header asks of a file of `size` bytes. At most one range is served: a header with
// several, or one that cannot be read, gets the whole file.
struct ByteRange {
  enum Kind { kWhole, kPart, kUnsatisfiable } kind = kWhole;
  uint64_t first = 0;
  uint64_t last = 0;  // inclusive
};
ByteRange parseRange(const std::string* header, uint64_t size);

// Whether an Accept-Encoding header lets the answer be gzip: "gzip" (or "x-gzip") with a weight
// above 0, or "*" above 0 when gzip is not named. No header, an empty one or an element that
// cannot be read counts as identity only.
bool acceptsGzip(const std::string* acceptEncoding);

}  // namespace httpsvc
