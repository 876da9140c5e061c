/*
 * Picks from cookie-file text the cookies that fit a URL and joins them into one header value.
 * BuildCookieHeader gets the host and scheme from HttpUrlHost, then tests the text line by line,
 * so one unusable line does not affect the others. Hosts and cookie domains are both lower-cased
 * before they are compared.
 */
#include "net/http_cookies.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace {
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the unsigned subtraction would wrap for a tail longer than
  // the string.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Empty fields are kept so that later fields hold their positions: "a", two tabs and "b" give
// three parts, the middle one empty.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

bool headerSafe(const std::string& s) { return s.find_first_of("\r\n;") == std::string::npos; }
}  // namespace

std::string HttpUrlHost(const std::string& url, bool* secure) {
  const std::string head = lower(url.substr(0, 8));
  size_t start;
  if (startsWith(head, "http://")) {
    start = 7;
    if (secure) *secure = false;
  } else if (startsWith(head, "https://")) {
    start = 8;
    if (secure) *secure = true;
  } else {
    return {};
  }
  const size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  // A bracketed IPv6 address contains colons itself, so it must be handled before the port is cut
  // at the first colon. The brackets stay in the result, and BuildCookieHeader recognises such an
  // address by them.
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    return close == std::string::npos ? std::string() : lower(authority.substr(0, close + 1));
  }
  const size_t colon = authority.find(':');
  if (colon != std::string::npos) authority.erase(colon);
  while (!authority.empty() && authority.back() == '.') authority.pop_back();
  return lower(authority);
}

std::string BuildCookieHeader(const std::string& cookieText, const std::string& url) {
  bool secureUrl = false;
  const std::string host = HttpUrlHost(url, &secureUrl);
  if (host.empty()) return {};
  in_addr v4{};
  const bool hostIsAddress = host[0] == '[' || inet_pton(AF_INET, host.c_str(), &v4) == 1;
  std::string header;
  std::istringstream lines(cookieText);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The marker is 10 characters long and begins with "#", so it has to be removed before the
    // comment test, which would otherwise skip the cookie.
    if (startsWith(line, "#HttpOnly_")) line.erase(0, 10);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = splitTabs(line);
    // The value is the seventh field, so shorter lines are unusable; fields after it are ignored.
    if (f.size() < 7) continue;
    std::string domain = lower(f[0]);
    if (!domain.empty() && domain[0] == '.') domain.erase(0, 1);
    if (domain.empty()) continue;
    // An address is no domain: "0.0.1" must not reach 127.0.0.1.
    if (host != domain && (hostIsAddress || !endsWith(host, "." + domain))) continue;
    if (f[3] == "TRUE" && !secureUrl) continue;
    const std::string& name = f[5];
    const std::string& value = f[6];
    if (name.empty() || !headerSafe(name) || !headerSafe(value)) continue;
    if (!header.empty()) header += ';';
    header += name + "=" + value;
  }
  return header;
}
