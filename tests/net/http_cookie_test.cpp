// Which cookies of a cookie file go with a request, and how the header is put together.
#include <gtest/gtest.h>

#include "net/http_cookies.h"

namespace {
// Builds one line of the Netscape cookie file: seven fields parted by tabs, namely domain,
// subdomain flag, path, secure flag, expiry, name and value.
std::string line(const std::string& domain, const std::string& name, const std::string& value,
                 const std::string& secure = "FALSE") {
  return domain + "\tTRUE\t/\t" + secure + "\t0\t" + name + "\t" + value + "\n";
}
}  // namespace

TEST(CookieHeader, PrefixDotAndCommentsAsInTheCookieFile) {
  // A line starting with # is a comment unless it has the #HttpOnly_ prefix, which is removed
  // before the domain is read.
  const std::string text = "#HttpOnly_" + line(".example.org", "sid", "abc") + "# a comment line\n";
  EXPECT_EQ(BuildCookieHeader(text, "http://example.org/path"), "sid=abc");
  // Cookies are joined in file order by a semicolon without a blank.
  EXPECT_EQ(BuildCookieHeader(text + line("example.org", "lang", "en"), "http://example.org/"), "sid=abc;lang=en");
}

TEST(CookieHeader, OnlyTheCookiesOwnHostAndItsSubdomainsGetIt) {
  const std::string text = line(".example.org", "sid", "abc");
  // Only the host part of the URL decides, without user name, port or letter case. A longer host
  // must have a dot before the domain, so shop.example.org matches and badexample.org does not.
  struct Case {
    const char* url;
    const char* header;
  } cases[] = {
      {"http://example.org/", "sid=abc"},
      {"http://shop.example.org:8080/a", "sid=abc"},
      {"https://A.Shop.EXAMPLE.org/", "sid=abc"},
      {"http://user@example.org/", "sid=abc"},
      {"http://badexample.org/", ""},
      {"http://example.org.evil.test/", ""},
      {"http://evil.test/?next=example.org", ""},
      {"http://evil.test/example.org/", ""},
      {"http://example.org@evil.test/", ""},
      {"ftp://example.org/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildCookieHeader(text, c.url), c.header) << c.url;
  // An address is matched whole, never by its tail.
  EXPECT_EQ(BuildCookieHeader(line("0.0.1", "a", "1") + line("127.0.0.1", "b", "2"), "http://127.0.0.1:80/"), "b=2");
}

TEST(CookieHeader, SecureCookiesStayOffPlainHttpAndBrokenLinesAreLeftOut) {
  // Three of these lines are dropped under either scheme: one with too few fields, one whose value
  // has a carriage return that could start a new header, and one whose semicolon would read as a
  // second cookie.
  const std::string text = line("example.org", "token", "t", "TRUE") + line("example.org", "plain", "p") +
                           "example.org\tTRUE\t/\n" + line("example.org", "bad", "x\rX-Evil: 1") +
                           line("example.org", "semi", "a;b=c");
  EXPECT_EQ(BuildCookieHeader(text, "http://example.org/"), "plain=p");
  EXPECT_EQ(BuildCookieHeader(text, "https://example.org/"), "token=t;plain=p");
}

TEST(CookieHeader, HostOfAUrl) {
  bool secure = false;
  EXPECT_EQ(HttpUrlHost("HTTPS://Rank.Example.org:443/x?y#z", &secure), "rank.example.org");
  EXPECT_TRUE(secure);
  EXPECT_EQ(HttpUrlHost("http://[::1]:8080/", &secure), "[::1]");
  // The flag was true from the call before, so this shows that it is written for http too.
  EXPECT_FALSE(secure);
  // Without a scheme there is no host, and so no cookie would match.
  EXPECT_EQ(HttpUrlHost("example.org/x"), "");
}
