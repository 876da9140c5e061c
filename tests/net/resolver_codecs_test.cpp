// The encoded forms the resolvers read: addresses behind an encoded alias, the resolver settings.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "net/http_resolver.h"
#include "net/swl_address.h"
#include "net/system_resolver.h"
#include "platform/settings.h"

TEST(AliasAddress, EveryKeyIsARearrangementAndOnlyMarkedAliasesAreDecoded) {
  for (uint16_t key : {uint16_t(0), uint16_t(0x1234), uint16_t(0xffff)}) {
    // Collecting all 256 results in a set proves that no two bytes share an image. Without that an
    // encoded byte could stand for two plain ones and the address could not be recovered.
    std::set<int> images;
    for (int b = 0; b < 256; ++b) images.insert(SWL_AliasSubstitute(key, uint8_t(b)));
    EXPECT_EQ(images.size(), 256u) << key;
  }
  // Key 0x0102: e -> ((e ^ 2) * 167 + 1) mod 256; 10.1.2.3 encodes as the bytes that map to it.
  auto encode = [](uint16_t key, uint8_t plain) {
    // Inverts the substitution by trying every byte. The multiplier 167 is odd and so can be
    // undone modulo 256, which means there is exactly one match. For plain 10 it is 205: 205 ^ 2
    // is 207, 207 * 167 leaves 9, and adding 1 gives 10.
    for (int e = 0; e < 256; ++e)
      if (SWL_AliasSubstitute(key, uint8_t(e)) == plain) return uint8_t(e);
    return uint8_t(0);
  };
  const uint8_t enc[4] = {encode(0x0102, 10), encode(0x0102, 1), encode(0x0102, 2), encode(0x0102, 3)};
  uint32_t address;
  // Copying the bytes keeps them in network order, the form the address functions work with,
  // whatever the byte order of the machine.
  std::memcpy(&address, enc, 4);
  uint32_t decoded = address;
  ASSERT_TRUE(SWL_DecodeAliasAddress(std::string(kAliasMarker) + "0102.cdn.example", &decoded));
  EXPECT_EQ(SWL_inet_ntoa(decoded), "10.1.2.3");
  // Checks the formula by hand as well, since the round trip above would also pass with a
  // different substitution: 2 * 167 + 1 is 335, which leaves 79.
  EXPECT_EQ(SWL_AliasSubstitute(0x0102, 0), uint8_t((2 * 167 + 1) & 0xff));

  // The three names have no marker, a key with a digit that is not hexadecimal, and a key that is
  // too short. A refused name must leave the address as it was, because the caller goes on to use
  // it.
  for (const std::string& plain : std::vector<std::string>{"cdn.example.org", std::string(kAliasMarker) + "01g2.x", std::string(kAliasMarker) + "01"}) {
    uint32_t same = address;
    EXPECT_FALSE(SWL_DecodeAliasAddress(plain, &same)) << plain;
    EXPECT_EQ(same, address);
  }
}

TEST(SystemResolver, DottedAddressesNeedNoResolver) {
  EXPECT_EQ(SWL_Gethostbyname3("10.20.30.40"), inet_addr("10.20.30.40"));
  EXPECT_EQ(SWL_Gethostbyname3("localhost"), inet_addr("127.0.0.1"));
  // Zero is the failure value, so an empty name yields no address.
  EXPECT_EQ(SWL_Gethostbyname3(""), 0u);
}

TEST(ResolverSettings, ReadFromTheFileWithSafeDefaults) {
  platform::Settings s;
  EXPECT_EQ(s.dnsPort, 53);
  EXPECT_EQ(s.nameResolver, "system");
  EXPECT_EQ(s.dnsServer, "") << "no public resolver is asked unless one is named";
  EXPECT_EQ(s.httpDeadlineMs, 60000);
  EXPECT_FALSE(s.httpResolverAllowLocal);
  EXPECT_EQ(s.httpBodyLimit, 8 << 20);
  ASSERT_TRUE(platform::parseSettings(R"({"dns_server":"127.0.0.1","dns_port":5353,
      "http_resolver_url":"http://127.0.0.1:8000/r/","http_resolver_shift":3,
      "http_resolver_allow_local":true,"http_body_limit":1024,"name_resolver":"dns","http_deadline_ms":500,
      "http_resolver_substitution":"0123456789abcdefghijklmnopqrstuvwxyz"})", s));
  EXPECT_EQ(s.dnsServer, "127.0.0.1");
  EXPECT_EQ(s.dnsPort, 5353);
  EXPECT_EQ(s.httpResolverUrl, "http://127.0.0.1:8000/r/");
  EXPECT_EQ(s.httpResolverShift, 3);
  EXPECT_TRUE(s.httpResolverAllowLocal);
  EXPECT_EQ(s.httpBodyLimit, 1024);
  EXPECT_EQ(s.nameResolver, "dns");
  EXPECT_EQ(s.httpDeadlineMs, 500);
  EXPECT_EQ(s.httpResolverSubstitution, "0123456789abcdefghijklmnopqrstuvwxyz");

  // A substitution that would send two names to one object, or a limit of nothing, is refused.
  platform::Settings kept;
  ASSERT_TRUE(platform::parseSettings(R"({"http_resolver_substitution":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
      "http_body_limit":0,"dns_port":70000,"name_resolver":"8.8.8.8","http_deadline_ms":0})", kept));
  EXPECT_EQ(kept.nameResolver, "system");
  EXPECT_EQ(kept.httpDeadlineMs, 60000);
  EXPECT_EQ(kept.httpResolverSubstitution, platform::Settings{}.httpResolverSubstitution);
  EXPECT_EQ(kept.httpBodyLimit, 8 << 20);
  EXPECT_EQ(kept.dnsPort, 53);
}

TEST(HttpResolverCodec, ObjectNamesAreSubstitutedAndReversed) {
  const std::string identity = "abcdefghijklmnopqrstuvwxyz0123456789";
  EXPECT_EQ(HttpResolverObjectName("Rank-1.example.org", identity), "gro.elpmaxe.1-knar");
  // The table lists the replacements for a to z and then 0 to 9, so here each character moves on
  // by one and 9 wraps to a. "az9.b" becomes "b0a.c" and is then reversed; the dot is not
  // substituted.
  const std::string shifted = "bcdefghijklmnopqrstuvwxyz0123456789a";
  EXPECT_EQ(HttpResolverObjectName("az9.b", shifted), "c.a0b");
  // A table without an entry for every character gives an empty name instead of a partly
  // substituted one.
  EXPECT_EQ(HttpResolverObjectName("x", "short"), "");
}

TEST(HttpResolverCodec, AddressTextRoundTripsAndBadAnswersAreRefused) {
  // The alphabet is the ten digits and the dot, 11 characters, so these shifts lie on both sides
  // of a full turn, and 1000 has the effect of 10.
  for (int shift : {0, 7, 10, 11, 1000}) {
    const std::string encoded = HttpResolverEncodeAddress("10.1.2.3", shift);
    ASSERT_EQ(encoded.size(), 8u);
    uint32_t a = 0;
    ASSERT_TRUE(HttpResolverDecodeAddress(" " + encoded + "\r\n", shift, &a)) << shift;
    EXPECT_EQ(SWL_inet_ntoa(a), "10.1.2.3");
  }
  // Shift 0 moves the first character by 0, the second by 1, ...
  EXPECT_EQ(HttpResolverEncodeAddress("0000", 0), "0123");
  // The dot follows 9 in the alphabet: 9 moved by 1 becomes the dot, and the dot moved by 2 wraps
  // round to 1.
  EXPECT_EQ(HttpResolverEncodeAddress("9.", 1), ".1");
  // Most of these decode to clean characters but not to one valid dotted address. The last has a
  // zero byte inside; its explicit length of 8 keeps the text from ending at "1.2".
  uint32_t a = 0;
  for (const std::string& bad : std::vector<std::string>{"", "   ", "<html>", HttpResolverEncodeAddress("1.2.3", 7),
                                                         HttpResolverEncodeAddress("1.2.3.4.5", 7),
                                                         HttpResolverEncodeAddress("300.1.1.1", 7),
                                                         HttpResolverEncodeAddress("1.2.3.4", 7) + "x",
                                                         std::string("1.2\0.3.4", 8)})
    EXPECT_FALSE(HttpResolverDecodeAddress(bad, 7, &a)) << bad;
}

TEST(HttpResolverCodec, OnlyUsableAddressesAreTaken) {
  struct Case {
    const char* address;
    bool strict;
    bool local;
  } cases[] = {
      {"10.1.2.3", true, true},    {"203.0.113.9", true, true}, {"0.0.0.0", false, false},
      {"0.1.2.3", false, false},   {"127.0.0.1", false, true},  {"127.8.9.10", false, true},
      {"255.255.255.255", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HttpResolverAcceptable(inet_addr(c.address), false), c.strict) << c.address;
    EXPECT_EQ(HttpResolverAcceptable(inet_addr(c.address), true), c.local) << c.address;
  }
}
