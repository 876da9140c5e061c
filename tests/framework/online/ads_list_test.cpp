// The cross-promotion list texts and what a record opens: pure text, hostile input included.
#include <gtest/gtest.h>

#include "framework/online/ads_list.h"
#include "framework/online/ads_target.h"

namespace {

using namespace ns_common;

// Follows an advertisement list from the server's text to the target a record opens.
// parseServerList turns the text into an AdsList, cacheFileText and parseCacheFile carry that list
// to its cached form and back, and adTargetFor picks the opening mode and target from one record.
// The tests share no state, so their order does not matter. A refused text gives an empty result,
// hence the ASSERT before each parsed list is dereferenced.
TEST(AdsServerList, RecordsOrderAndTheFirstListWithoutLinks) {
  const auto l = parseServerList(
      "version:4;order:2,0,1;{item:Alpha,one,https://a.example/?x=1&KVL_OPEN=1,http://h/a.png;"
      "item:Beta,two,https://b.example/,http://h/b.png;item:Gamma,three,,;}",
      12);
  ASSERT_TRUE(l);
  EXPECT_FALSE(l->closed);
  EXPECT_EQ(l->version, "4");
  ASSERT_EQ(l->records.size(), 3u);
  EXPECT_EQ(l->records[0].link, "https://a.example/?x=1&KVL_OPEN=1");
  EXPECT_EQ(l->records[1].picture, "http://h/b.png");
  // The id is the record's position in the text, counted from 0, so Gamma gets 2 even though its
  // link and picture are empty.
  EXPECT_EQ(l->records[2].id, 2);
  EXPECT_EQ(l->order, (std::vector<int>{2, 0, 1}));

  // Records of list 1 have three fields instead of four: the third is the picture, and the link
  // stays empty.
  const auto first = parseServerList("version:1;order:0;{item:org.other.app,Other,http://h/o.png;}", 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->records[0].first, "org.other.app");
  EXPECT_EQ(first->records[0].link, "");
  EXPECT_EQ(first->records[0].picture, "http://h/o.png");

  // Version 0 closes the list: the record after it is dropped, yet the result is a list and not a
  // refusal.
  const auto closed = parseServerList("version:0;order:0;{item:a,b,c,d;}", 12);
  ASSERT_TRUE(closed);
  EXPECT_TRUE(closed->closed);
  EXPECT_TRUE(closed->records.empty());
}

TEST(AdsServerList, HostileListsAreRefusedOrLoseOnlyTheBadIds) {
  const std::string huge(kAdTextMax + 1, 'x');
  std::string many = "version:2;order:0;{";
  // Running to <= makes kAdRecordsMax + 1 records, one too many, and the whole list is refused
  // rather than cut short.
  for (size_t i = 0; i <= kAdRecordsMax; ++i) many += "item:a,b,c,d;";
  many += "}";
  const std::string refused[] = {
      "",                                             // nothing
      "order:0;{item:a,b,c,d;}",                      // no version
      "version:;order:0;{item:a,b,c,d;}",             // empty version
      "version:3;order:0;item:a,b,c,d;",              // no braces
      "version:3;order:0;{item:a,b,c,d;",             // no closing brace
      "version:3;order:0;{item:" + huge + ",b,c,d;}",  // a text above its size
      "version:3;order:0;{item:a,b,https://" + std::string(kAdLinkMax, 'l') + ",d;}",
      many,
  };
  for (const auto& text : refused) EXPECT_FALSE(parseServerList(text, 12)) << text.substr(0, 60);

  // Ids that name no record, negative ids and words are skipped; the rest keep their order.
  const auto l = parseServerList("version:3;order:7,1,-1,x,0,2147483648,1;{item:a,b,c,d;item:e,f,g,h;}", 12);
  // With two records only ids 0 and 1 are valid. 2147483648 is one above the largest 32-bit int
  // and must be dropped, not wrapped; the repeated 1 stays.
  ASSERT_TRUE(l);
  EXPECT_EQ(l->order, (std::vector<int>{1, 0, 1}));
  const auto none = parseServerList("version:3;order:;{}", 12);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->order.empty());
}

TEST(AdsCacheFile, RoundTripsAndRefusesWhatItDidNotWrite) {
  auto l = parseServerList("version:9;order:1,0;{item:A,one,https://a/,http://h/a.png;item:B,two,,http://h/b.png;}", 12);
  ASSERT_TRUE(l);
  const std::string text = cacheFileText(*l);
  // The record's id takes the place of the picture address, so A ends in 0 and B in 1.
  EXPECT_EQ(text, "version:9;order:1,0;item:A,one,https://a/,0;item:B,two,,1;");
  const auto back = parseCacheFile(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->version, "9");
  EXPECT_EQ(back->order, l->order);
  ASSERT_EQ(back->records.size(), 2u);
  EXPECT_EQ(back->records[0].link, "https://a/");
  EXPECT_EQ(back->records[1].first, "B");

  EXPECT_EQ(cacheFileText(AdsList{"0", true, {}, {}}), "version:0;");
  const auto reset = parseCacheFile("version:0;");
  ASSERT_TRUE(reset);
  EXPECT_TRUE(reset->closed);
  // A record's id must match its position, so a first record ending in 1 is refused, as is one
  // with three fields.
  for (const char* damaged : {"", "garbage", "order:0;item:a,b,c,0;", "version:2;order:0;item:a,b,c,1;",
                              "version:2;order:0;item:a,b,0;"})
    EXPECT_FALSE(parseCacheFile(damaged)) << damaged;
}

TEST(AdsCacheFile, TheLongestListTheServerMaySendIsCachedWithinWhatTheReaderTakes) {
  // Every field at its limit, the order full: the cache reader must take the whole text.
  std::string server = "version:" + std::string(kAdTextMax, 'v') + ";order:";
  // The highest id has the most digits and repeats are kept, so this gives the longest order text.
  for (size_t i = 0; i < kAdOrderMax; ++i) server += (i ? "," : "") + std::to_string(kAdRecordsMax - 1);
  server += ";{";
  for (size_t i = 0; i < kAdRecordsMax; ++i)
    server += "item:" + std::string(kAdTextMax, 'a') + "," + std::string(kAdTextMax, 'b') + "," +
              std::string(kAdLinkMax, 'l') + ",http://h/p.png;";
  server += "}";
  const auto list = parseServerList(server, 12);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->records.size(), kAdRecordsMax);
  ASSERT_EQ(list->order.size(), kAdOrderMax);
  const std::string text = cacheFileText(*list);
  // The bound is tight: only the ids below 10 are shorter than it allows.
  EXPECT_LE(text.size(), kAdsCacheTextMax);
  // Together the two bounds tie kAdsCacheTextMax to the cache format: a change to a limit or to
  // the item layout must change the constant too.
  EXPECT_GE(text.size(), kAdsCacheTextMax - 10);
  const auto back = parseCacheFile(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->records.size(), kAdRecordsMax);
  EXPECT_EQ(back->records.back().link, std::string(kAdLinkMax, 'l'));
}

TEST(AdsTarget, ModesByMarkerAndTheFirstList) {
  const DeviceIds ids{"dev 1/2"};
  struct Case {
    int list;
    const char* first;
    const char* link;
    int mode;
    const char* target;
  } cases[] = {
      {0, "https://p.example/app?u=UUID&KVL_X=1", "", kAdOpenWebScene, "https://p.example/app?u=dev%201%2F2"},
      {3, "org.other.app", "https://o.example/", kAdOpenStore, "org.other.app"},
      {3, "org.other.app&KVL_GAMEID=7", "https://o.example/?a=1&KVL_OPEN=0", kAdOpenStore, "org.other.app"},
      {3, "x", "https://o.example/?a=1&KVL_OPEN=1&more", kAdOpenWebScene, "https://o.example/?a=1"},
      {3, "x", "https://o.example/?id=IMEI&d=ANDROIDID&KVL_OPEN=2", kAdOpenBrowser, "https://o.example/?id=&d=dev%201%2F2"},
      // The first marker asked wins.
      {3, "first", "https://o.example/?KVL_OPEN=1&KVL_OPEN=0", kAdOpenStore, "first"},
  };
  // List 0 opens the address in first; list 3 reads KVL_OPEN from the link, where 0 means the
  // store, 1 the web scene and 2 the browser. The target is cut at the marker, so "&more" is lost.
  for (const auto& c : cases) {
    AdRecord r;
    r.first = c.first;
    r.link = c.link;
    const AdTarget t = adTargetFor(c.list, r, ids);
    EXPECT_EQ(t.mode, c.mode) << c.link;
    EXPECT_EQ(t.target, c.target) << c.link;
  }
}

TEST(AdsTarget, DeviceIdsAreFilledEncodedAndOnlyIntoTheQuery) {
  const DeviceIds ids{"a&b=c"};
  // Only a query value that is exactly UUID is replaced; host, path, fragment and xUUID stay.
  EXPECT_EQ(fillDeviceIds("https://UUID.example/UUID?u=UUID&v=xUUID#UUID", ids),
            "https://UUID.example/UUID?u=a%26b%3Dc&v=xUUID#UUID");
  EXPECT_EQ(fillDeviceIds("https://h/p", ids), "https://h/p");
  // Identifiers that are not supplied become empty values, while the parameter name MAC survives.
  EXPECT_EQ(fillDeviceIds("https://h/p?MAC=MAC&i=IDFA&s=IMSI", ids), "https://h/p?MAC=&i=&s=");
}

TEST(AdsTarget, OwnAdvertisementsAndWebAddresses) {
  // The number after KVL_GAMEID is compared whole: 301 begins with 30 but names another app.
  AdRecord own{0, "x", "", "https://h/?a=1&KVL_GAMEID=30", ""};
  AdRecord other{0, "x", "", "https://h/?a=1&KVL_GAMEID=301", ""};
  EXPECT_TRUE(advertisesThisApp(own, 30));
  EXPECT_FALSE(advertisesThisApp(other, 30));
  EXPECT_TRUE(isWebUrl("https://h/"));
  EXPECT_FALSE(isWebUrl("file:///etc/passwd"));
  EXPECT_FALSE(isWebUrl("javascript:alert(1)"));
}

}  // namespace
