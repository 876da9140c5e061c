/*
 * Turns the text of a request head into an HttpRequest or a refusal status, and reads the Range
 * and Accept-Encoding values that choose what form of a file is sent. parseRequestHead splits the
 * head into lines, rejects control bytes, then takes the start line and the headers apart, with
 * small helpers doing the character work. Header names are lowered once while parsing, so later
 * lookups compare exactly. What the parser keeps is copied into strings, so a request does not
 * depend on the buffer it was read from.
 */
#include "services/http/http_request.h"

#include <cctype>
#include <algorithm>
#include <charconv>

namespace httpsvc {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast is needed because tolower is undefined for negative values, which bytes above 0x7F
  // give where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool token(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos)
      return false;
  return true;
}

// A control byte other than a tab: a line holding one is no line of a request (a stray CR or NUL
// in a value would reach whatever reads the value).
bool controlIn(std::string_view s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  return false;
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool digits(std::string_view s, uint64_t& out) {
  // Nineteen digits at most: the largest such number, 9999999999999999999, still fits uint64_t, so
  // from_chars cannot overflow.
  if (s.empty() || s.size() > 19) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  std::from_chars(s.data(), s.data() + s.size(), out);
  return true;
}

// A weight ("q=0.5"): 0 to 1000 in thousandths, or -1 when it cannot be read.
int weight(std::string_view params) {
  params = trim(params);
  if (params.empty()) return 1000;
  // At least three characters, so v below is not empty and v[0] can be read.
  if (params.size() < 3 || (params[0] != 'q' && params[0] != 'Q') || params[1] != '=') return -1;
  const std::string_view v = params.substr(2);
  if (v[0] != '0' && v[0] != '1') return -1;
  int q = (v[0] - '0') * 1000;
  if (v.size() > 1) {
    if (v[1] != '.' || v.size() > 5) return -1;
    int scale = 100;
    // Each decimal digit counts for a tenth of the one before: 0.25 gives 0 + 2*100 + 5*10 = 250.
    // A value such as 1.5 comes to 1500 and is rejected at the end.
    for (size_t i = 2; i < v.size(); ++i, scale /= 10) {
      if (v[i] < '0' || v[i] > '9') return -1;
      q += (v[i] - '0') * scale;
    }
  }
  return q > 1000 ? -1 : q;
}

}  // namespace

const std::string* HttpRequest::header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (n == name) return &v;
  return nullptr;
}

std::string HttpRequest::queryValue(std::string_view name) const {
  std::string_view rest(query);
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const size_t eq = pair.find('=');
    // The first pair with the name decides. Pairs are split before decoding, so a %26 inside a
    // value becomes '&' without ending it; the name itself is compared as sent.
    if (pair.substr(0, eq) == name) return eq == std::string_view::npos ? "" : percentDecode(pair.substr(eq + 1), true).value_or("");
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return "";
}

bool HttpRequest::keepAlive() const {
  const std::string* c = header("connection");
  const std::string v = c ? lower(*c) : "";
  // HTTP/1.0 closes unless asked to stay open, HTTP/1.1 stays open unless asked to close.
  if (minorVersion == 0) return v.find("keep-alive") != std::string::npos;
  return v.find("close") == std::string::npos;
}

std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both digits must lie inside the text: "%4" has size 2, so i + 2 reaches the end and
      // nothing is returned.
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
  }
  return out;
}

ParsedHead parseRequestHead(std::string_view head, const HeadLimits& limits) {
  // refusal starts at 400, so a bare return below means a bad request; other statuses are set just
  // before returning.
  ParsedHead out;
  std::vector<std::string_view> lines;
  while (!head.empty()) {
    const size_t nl = head.find('\n');
    std::string_view line = head.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    head.remove_prefix(nl + 1);
  }
  if (lines.empty()) return out;
  for (const std::string_view line : lines)
    if (controlIn(line)) return out;
  if (lines.size() - 1 > limits.maxHeaders) {
    out.refusal = 431;
    return out;
  }
  // METHOD SP target SP HTTP/1.x
  const std::string_view start = lines[0];
  const size_t s1 = start.find(' ');
  const size_t s2 = s1 == std::string_view::npos ? s1 : start.find(' ', s1 + 1);
  if (s2 == std::string_view::npos || start.find(' ', s2 + 1) != std::string_view::npos) return out;
  HttpRequest rq;
  rq.method = std::string(start.substr(0, s1));
  const std::string_view target = start.substr(s1 + 1, s2 - s1 - 1);
  const std::string_view version = start.substr(s2 + 1);
  if (!token(rq.method) || target.empty() || target[0] != '/' || target.find('\t') != std::string_view::npos) return out;
  if (version == "HTTP/1.1") rq.minorVersion = 1;
  else if (version == "HTTP/1.0") rq.minorVersion = 0;
  else {
    // HTTP/2.0 gives 505, as it is HTTP in a version not accepted here; a word without the HTTP/
    // prefix gives 400.
    out.refusal = version.rfind("HTTP/", 0) == 0 ? 505 : 400;
    return out;
  }
  // The split at '?' comes before decoding, so an encoded %3F stays part of the path.
  const size_t q = target.find('?');
  const auto path = percentDecode(target.substr(0, q), false);
  if (!path) return out;
  rq.path = *path;
  if (q != std::string_view::npos) rq.query = std::string(target.substr(q + 1));
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t colon = lines[i].find(':');
    // A space is no token character, so both "Host : x" and a folded line that begins with a space
    // are refused.
    if (colon == std::string_view::npos || !token(lines[i].substr(0, colon))) return out;
    rq.headers.emplace_back(lower(lines[i].substr(0, colon)), std::string(trim(lines[i].substr(colon + 1))));
  }
  out.request = std::move(rq);
  return out;
}

ByteRange parseRange(const std::string* header, uint64_t size) {
  ByteRange whole;
  if (!header) return whole;
  std::string_view v = trim(*header);
  if (v.rfind("bytes=", 0) != 0) return whole;
  v.remove_prefix(6);
  if (v.find(',') != std::string_view::npos) return whole;  // several ranges: the whole file
  v = trim(v);
  const size_t dash = v.find('-');
  if (dash == std::string_view::npos) return whole;
  const std::string_view a = trim(v.substr(0, dash)), b = trim(v.substr(dash + 1));
  ByteRange r;
  r.kind = ByteRange::kPart;
  uint64_t first = 0, last = 0;
  if (a.empty()) {
    // The last n bytes.
    if (!digits(b, last)) return whole;
    if (last == 0 || size == 0) return ByteRange{ByteRange::kUnsatisfiable, 0, 0};
    // Asking for the last 500 of 200 bytes gives 0-199; of 1000 bytes, 500-999. size is not 0
    // here, so size - 1 cannot wrap.
    r.first = last >= size ? 0 : size - last;
    r.last = size - 1;
    return r;
  }
  if (!digits(a, first)) return whole;
  // An open end, as in 100-, is set to the maximum here and cut to size - 1 below.
  if (b.empty()) last = UINT64_MAX;
  else if (!digits(b, last) || last < first) return whole;
  if (first >= size) return ByteRange{ByteRange::kUnsatisfiable, 0, 0};
  r.first = first;
  r.last = last >= size ? size - 1 : last;
  return r;
}

bool acceptsGzip(const std::string* acceptEncoding) {
  if (!acceptEncoding) return false;
  // -1 means not named, which differs from a weight of 0: with "gzip;q=0, *" gzip is 0 and the
  // star does not bring it back.
  int gzip = -1, any = -1;
  std::string_view rest(*acceptEncoding);
  while (true) {
    const size_t comma = rest.find(',');
    const std::string_view element = trim(rest.substr(0, comma));
    const size_t semi = element.find(';');
    const std::string coding = lower(trim(element.substr(0, semi)));
    const int q = semi == std::string_view::npos ? 1000 : weight(element.substr(semi + 1));
    if (q >= 0) {
      if (coding == "gzip" || coding == "x-gzip") gzip = std::max(gzip, q);
      else if (coding == "*") any = std::max(any, q);
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return gzip >= 0 ? gzip > 0 : any > 0;
}

}  // namespace httpsvc
