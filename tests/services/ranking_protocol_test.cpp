// The ranking commands against both stores: the same requests must give the same answers.
#include "services/ranking/ranking_protocol.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "services/ranking/redis_store.h"
#include "services/ranking/sqlite_store.h"
#include "tests/services/frame_client.h"
#include "tests/services/local_processes.h"

namespace {

using testsvc::Body;
using testsvc::i32At;
using testsvc::request;

// The store is the test parameter. SetUp opens it, the helpers send framed requests through
// handleRankingRequest as an app would, and TearDown closes it. googletest builds a new fixture
// for each test, so a test starts with an empty store and with no devices remembered.
class RankingProtocol : public ::testing::TestWithParam<std::string> {
 protected:
  // A fatal assertion here makes googletest skip the test body but still run TearDown, which
  // therefore has to cope with a null store_ and an empty dir_.
  void SetUp() override {
    std::string error;
    if (GetParam() == "redis") {
      redis_ = std::make_unique<testsvc::LocalRedis>();
      ASSERT_TRUE(redis_->up()) << "redis-server did not start";
      store_ = rankingsvc::RedisStore::open("127.0.0.1", redis_->port(), "t:", &error);
    } else {
      // The process id keeps test programs that run at once apart. The folder is emptied first
      // because an earlier process with the same id may have ended without cleaning up.
      dir_ = std::filesystem::temp_directory_path() / ("rank-proto-" + std::to_string(::getpid()));
      std::filesystem::remove_all(dir_);
      std::filesystem::create_directories(dir_);
      store_ = rankingsvc::SqliteStore::open((dir_ / "r.db").string(), &error);
    }
    ASSERT_TRUE(store_) << error;
  }
  void TearDown() override {
    // The store is closed before its folder is deleted, so the database is not removed under an
    // open connection. With Redis dir_ is empty and there is nothing to delete; the server goes
    // with the fixture.
    store_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Sends one request and returns the reply's body. The 12 header bytes are checked here for every
  // test that uses it: 0x1001, low byte first, at offset 2, the command repeated at 4, and at 8
  // the length of the body without the header. No reply at all fails the test and gives an empty
  // body.
  std::vector<uint8_t> send(uint32_t command, const Body& body, uint16_t direction = 1,
                            const rankingsvc::RankingRules& rules = {}) {
    auto r = rankingsvc::handleRankingRequest(*store_, request(command, body.bytes, direction), rules);
    EXPECT_TRUE(r);
    if (!r) return {};
    EXPECT_GE(r->size(), 12u);
    EXPECT_EQ(r->at(2) | (r->at(3) << 8), 0x1001);
    EXPECT_EQ(i32At(*r, 4), int32_t(command));
    EXPECT_EQ(size_t(i32At(*r, 8)), r->size() - 12);
    return std::vector<uint8_t>(r->begin() + 12, r->end());
  }
  // Returns 0 when the device is refused or the reply has another size. A device is remembered
  // only with a positive id, because as() looks it up later to build the prefix that the device
  // check accepts.
  int32_t registerDevice(const std::string& device) {
    auto b = send(1, Body().i32(30).text(device, 48));
    const int32_t id = b.size() == 4 ? i32At(b, 0) : 0;
    if (id > 0) devices_[id] = device;
    return id;
  }
  // The prefix a registered player's own device sends.
  Body as(int32_t user) { return Body().prefix(30, devices_.count(user) ? devices_[user] : "nobody", user); }
  // One entry is a 4-byte value, a 16-byte key, the preference character and three zero bytes, 24
  // bytes in all. '1' means that higher values are better, '0' that lower ones are. The reply has
  // one code per entry, so a stored one gives {0}.
  std::vector<uint8_t> submit(int32_t user, const std::string& key, int32_t value, char pref) {
    return send(3, as(user).i32(value).text(key, 16).byte(uint8_t(pref)).byte(0).byte(0).byte(0));
  }
  // (better, worse, equal)
  std::array<int32_t, 3> rankOnce(const std::string& key, int32_t value) {
    // The prefix names a device that was not registered, and user 0: this command is answered
    // without a registered player. A reply of the wrong size becomes -1s, which no count can
    // equal.
    auto b = send(11, Body().prefix(30, "d", 0).i32(value).text(key, 16));
    EXPECT_EQ(b.size(), 12u);
    if (b.size() != 12) return {-1, -1, -1};
    return {i32At(b, 0), i32At(b, 4), i32At(b, 8)};
  }
  // Gives the player's value, their place, the number of ranked players and the best value. For
  // example {120, 2, 2, 100} is a player with 120 in second place of two, behind a 100.
  std::array<int32_t, 4> standing(int32_t user, const std::string& key) {
    auto b = send(4, as(user).text(key, 16));
    EXPECT_EQ(b.size(), 16u);
    if (b.size() != 16) return {};
    return {i32At(b, 0), i32At(b, 4), i32At(b, 8), i32At(b, 12)};
  }

  std::unique_ptr<testsvc::LocalRedis> redis_;
  std::map<int32_t, std::string> devices_;
  std::filesystem::path dir_;
  // Declared last, so it is destroyed before redis_ even where TearDown did not reset it: the
  // client goes before its server.
  std::unique_ptr<rankingsvc::RankingStore> store_;
};

// Registering a device again must return its first id, not a new one, and an empty device id gets
// 0, which is no user.
TEST_P(RankingProtocol, RegistrationGivesOneIdPerDevice) {
  const int32_t a = registerDevice("device-a");
  const int32_t b = registerDevice("device-b");
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(registerDevice("device-a"), a);
  EXPECT_EQ(registerDevice(""), 0);
}

TEST_P(RankingProtocol, RankOnceCountsBetterWorseAndEqual) {
  const std::string key = "30_3_0_free";
  // Five players, as a player holds one value per key. Higher is better here, so for 120 the 300
  // is better, 50 and 10 are worse and the two 120s are equal: {1, 2, 2}. A key without entries
  // gives three zeros, not an error.
  const int32_t values[] = {50, 120, 120, 300, 10};
  for (int i = 0; i < 5; ++i) {
    const int32_t u = registerDevice("p" + std::to_string(i));
    ASSERT_EQ(submit(u, key, values[i], '1'), std::vector<uint8_t>{0});
  }
  EXPECT_EQ(rankOnce(key, 120), (std::array<int32_t, 3>{1, 2, 2}));
  EXPECT_EQ(rankOnce(key, 1000), (std::array<int32_t, 3>{0, 5, 0}));
  EXPECT_EQ(rankOnce(key, 0), (std::array<int32_t, 3>{5, 0, 0}));
  EXPECT_EQ(rankOnce("30_3_0_nobody", 7), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_P(RankingProtocol, LowerIsBetterKeepsTheLowestAndRanksByIt) {
  const std::string key = "30_1_2_time";
  const int32_t me = registerDevice("me");
  const int32_t other = registerDevice("other");
  ASSERT_EQ(submit(other, key, 100, '0'), std::vector<uint8_t>{0});
  ASSERT_EQ(submit(me, key, 120, '0'), std::vector<uint8_t>{0});
  // Lower is better for this key, so 120 stands behind 100. After 90 is submitted the same player
  // leads, and the best value becomes their own.
  EXPECT_EQ(standing(me, key), (std::array<int32_t, 4>{120, 2, 2, 100}));
  ASSERT_EQ(submit(me, key, 90, '0'), std::vector<uint8_t>{0});
  EXPECT_EQ(standing(me, key), (std::array<int32_t, 4>{90, 1, 2, 90}));
  // A worse value is accepted and changes nothing; so does a later preference of the other kind.
  ASSERT_EQ(submit(me, key, 95, '1'), std::vector<uint8_t>{0});
  EXPECT_EQ(standing(me, key), (std::array<int32_t, 4>{90, 1, 2, 90}));
  // Only 90 and 100 are stored: one better than 95, one worse and none equal. Had the 95 been
  // stored in place of the 90, the equal count would be 1.
  EXPECT_EQ(rankOnce(key, 95), (std::array<int32_t, 3>{1, 1, 0}));
}

TEST_P(RankingProtocol, NamesAreStoredAsWrittenAndListedBestFirst) {
  const std::string key = "30_7_0_k";
  // Quotes, a semicolon and a double dash all mean something in SQL, and the name has to come back
  // from either store exactly as sent.
  const std::string name = "O'Brien \"x\"; --";
  const int32_t a = registerDevice("a"), b = registerDevice("b"), c = registerDevice("c");
  ASSERT_EQ(send(2, Body().prefix(30, "a", a).text(name, 32)), std::vector<uint8_t>{0});
  submit(a, key, 10, '1');
  submit(b, key, 30, '1');
  submit(c, key, 20, '1');
  auto top = send(5, Body().prefix(30, "a", a).i32(1).i32(10).text(key, 16));
  // An entry is 44 bytes: the user id at 0, the value at 4, the name at 8 and the place at 40. Ten
  // places may be asked for while three players are ranked, and the reply holds just those three.
  // The third entry therefore starts at 88 and its name at 96.
  ASSERT_EQ(top.size(), 3 * 44u);
  EXPECT_EQ(i32At(top, 0), b);
  EXPECT_EQ(i32At(top, 44 + 4), 20);
  EXPECT_EQ(i32At(top, 88), a);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&top[88 + 8])), name);
  EXPECT_EQ(i32At(top, 88 + 40), 3);
  // The leader has not set a name, and the list shows four dashes instead of an empty field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&top[8])), "----");

  // A near-by count of 1 gives the player alone, still with their place in the whole list (2), not
  // their place in the reply. The position command below takes its key in a 32-byte field, where
  // the others use 16.
  auto near = send(6, Body().prefix(30, "c", c).i32(1).text(key, 16));
  ASSERT_EQ(near.size(), 44u);
  EXPECT_EQ(i32At(near, 0), c);
  EXPECT_EQ(i32At(near, 40), 2);
  auto mine = send(12, Body().prefix(30, "a", a).text(key, 32));
  ASSERT_EQ(mine.size(), 44u);
  EXPECT_EQ(i32At(mine, 40), 3);
}

TEST_P(RankingProtocol, BadRequestsGetOneByteCodes) {
  const int32_t u = registerDevice("u");
  struct Case { const char* what; uint32_t command; Body body; uint16_t direction; uint8_t code; };
  // The codes as the cases show them: 1 for a user the sender may not act as, 2 for a malformed
  // request, 4 for a player without an entry under the key, 6 for a command that is not served.
  // The two near-by cases differ in the count: 2 is even and refused for its form, while 3 passes
  // that check and fails on the missing entry.
  const Case cases[] = {
      {"unknown user submits", 3, Body().prefix(30, "x", 999999).i32(5).text("k", 16).byte('1').byte(0).byte(0).byte(0), 1, 1},
      {"no entries", 3, Body().prefix(30, "u", u), 1, 2},
      {"entry cut short", 3, Body().prefix(30, "u", u).i32(5).text("k", 10), 1, 2},
      {"bad preference", 3, Body().prefix(30, "u", u).i32(5).text("k", 16).byte('x').byte(0).byte(0).byte(0), 1, 2},
      {"rank once too short", 11, Body().prefix(30, "u", u).i32(1), 1, 2},
      {"even near-by count", 6, Body().prefix(30, "u", u).i32(2).text("k", 16), 1, 2},
      {"not ranked near by", 6, Body().prefix(30, "u", u).i32(3).text("k", 16), 1, 4},
      {"reply direction in a request", 11, Body().prefix(30, "u", u).i32(1).text("k", 16), 0x1001, 2},
      {"rename of nobody", 2, Body().prefix(30, "x", 999999).text("n", 32), 1, 1},
      {"gift", 7, Body().text("", 24), 1, 6},
      {"unknown command", 77, Body().i32(1), 1, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(send(c.command, c.body, c.direction), std::vector<uint8_t>{c.code}) << c.what;
  // Eleven bytes are one short of a header, so there is no command to answer and the handler
  // returns no reply instead of a code.
  EXPECT_FALSE(rankingsvc::handleRankingRequest(*store_, std::vector<uint8_t>(11, 0)));
}

TEST_P(RankingProtocol, SeveralEntriesGetOneCodeEach) {
  const int32_t u = registerDevice("multi");
  Body b;
  b.prefix(30, "multi", u);
  b.i32(5).text("k1", 16).byte('1').byte(0).byte(0).byte(0);
  b.i32(6).text("", 16).byte('1').byte(0).byte(0).byte(0);
  b.i32(7).text("k3", 16).byte('0').byte(0).byte(0).byte(0);
  // The empty key in the middle gets code 2 without spoiling its neighbours. The standing read
  // afterwards proves that the entry behind the bad one was stored, not merely answered with 0.
  EXPECT_EQ(send(3, b), (std::vector<uint8_t>{0, 2, 0}));
  EXPECT_EQ(standing(u, "k3")[0], 7);
}

TEST_P(RankingProtocol, RefereeIsNamedOnce) {
  const int32_t a = registerDevice("ra"), b = registerDevice("rb");
  // The answer is a 4-byte number: 0 stored, 1 a referee was named before, 2 the text is no
  // registered user's id, 3 the player named themselves. -100 marks a reply of another size and
  // equals none of them.
  auto fix = [&](int32_t who, const std::string& ref) {
    auto r = send(13, Body().i32(who).text(ref, 64));
    return r.size() == 4 ? i32At(r, 0) : -100;
  };
  EXPECT_EQ(fix(b, std::to_string(b)), 3);
  EXPECT_EQ(fix(b, "nonsense"), 2);
  // The two refused attempts above must not use up the one choice, so this first valid one still
  // succeeds. The repeat gets 1 and must not be counted again: the count below stays at 1.
  EXPECT_EQ(fix(b, std::to_string(a)), 0);
  EXPECT_EQ(fix(b, std::to_string(a)), 1);
  auto count = send(14, Body().i32(a));
  ASSERT_EQ(count.size(), 4u);
  EXPECT_EQ(i32At(count, 0), 1);
}

TEST_P(RankingProtocol, OnlyTheRegisteringDeviceActsForAUserId) {
  const std::string key = "30_5_0_own";
  const int32_t a = registerDevice("own-a");
  const int32_t b = registerDevice("own-b");
  ASSERT_EQ(send(2, as(b).text("bee", 32)), std::vector<uint8_t>{0});
  ASSERT_EQ(submit(b, key, 50, '1'), std::vector<uint8_t>{0});
  struct Case { const char* what; uint32_t command; Body body; };
  // Shared beginnings of requests. The builder calls append to the object they are called on, so
  // each case starts from a copy, as in Body(aForB), and leaves the shared one as it is.
  const Body aForB = Body().prefix(30, "own-a", b);
  const Body otherGame = Body().prefix(31, "own-b", b);
  const Body noDevice = Body().prefix(30, "", b);
  const Case cases[] = {
      {"rename another device's user", 2, Body(aForB).text("mallory", 32)},
      {"store points under another device's user", 3, Body(aForB).i32(999).text(key, 16).byte('1').byte(0).byte(0).byte(0)},
      {"the same device of another game", 3, Body(otherGame).i32(999).text(key, 16).byte('1').byte(0).byte(0).byte(0)},
      {"no device at all", 2, Body(noDevice).text("mallory", 32)},
      {"another's standing", 4, Body(aForB).text(key, 16)},
      {"another's neighbours", 6, Body(aForB).i32(3).text(key, 16)},
      {"another's position", 12, Body(aForB).text(key, 32)},
  };
  // Each refusal is the single byte 1, the same code that an unregistered user gets.
  for (const auto& c : cases) EXPECT_EQ(send(c.command, c.body), std::vector<uint8_t>{1}) << c.what;
  // Nothing of b changed.
  auto top = send(5, as(a).i32(1).i32(10).text(key, 16));
  // The replies alone don't prove that nothing was written. Higher is better for this key, so a
  // stored 999 would have replaced the 50, and a rename that went through would show in the name.
  ASSERT_EQ(top.size(), 44u);
  EXPECT_EQ(i32At(top, 0), b);
  EXPECT_EQ(i32At(top, 4), 50);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&top[8])), "bee");
}

TEST_P(RankingProtocol, EntriesPerRequestAreCapped) {
  const int32_t u = registerDevice("many");
  // Submits n entries under n different keys in one request. It runs before keys() below, so the
  // standings asked for there exist.
  auto points = [&](int n) {
    Body b = as(u);
    for (int i = 0; i < n; ++i) b.i32(i).text("cap" + std::to_string(i), 16).byte('1').byte(0).byte(0).byte(0);
    return send(3, b);
  };
  auto keys = [&](int n) {
    Body b = as(u);
    for (int i = 0; i < n; ++i) b.text("cap" + std::to_string(i), 16);
    return send(4, b);
  };
  EXPECT_EQ(points(16), std::vector<uint8_t>(16, 0));
  // One entry above the limit refuses the whole request with a single code, not sixteen results
  // and one error. The same holds for standings, where 16 keys give 16 answers of 16 bytes each.
  EXPECT_EQ(points(17), std::vector<uint8_t>{2});
  EXPECT_EQ(keys(16).size(), 16 * 16u);
  EXPECT_EQ(keys(17), std::vector<uint8_t>{2});
}

// Both stores order equal values the same way (the player registered first ranks first) and run
// the referee checks in the same order. Ids from 9 on cross a digit, where text order is not
// number order.
TEST_P(RankingProtocol, TiesStandByUserIdAndRefereeChecksRunInOneOrder) {
  std::vector<int32_t> p;
  for (int i = 0; i < 12; ++i) p.push_back(registerDevice("tie" + std::to_string(i)));
  // The cases pick players by index and need ids that follow one another. If the first id is 1,
  // p[8], p[9] and p[10] have the ids 9, 10 and 11, which sorted as text would stand as 10, 11, 9.
  ASSERT_EQ(p[8], p[0] + 8);
  struct Submission { int who; int32_t value; };
  struct Case { const char* key; char pref; std::vector<Submission> sent; std::vector<int> expectedOrder; };
  // The tied players are not submitted in id order, so a store that ranks ties by arrival fails.
  // In the first case 10, 9 and 8 arrive in that order with 20 points each and must be listed as
  // 8, 9, 10, with player 1's 10 points last. In the second, 8 leads with the lowest value and 1,
  // 9, 10 tie at 5.
  const Case cases[] = {
      {"30_6_0_hi", '1', {{10, 20}, {9, 20}, {1, 10}, {8, 20}}, {8, 9, 10, 1}},
      {"30_6_0_lo", '0', {{10, 5}, {1, 5}, {9, 5}, {8, 3}}, {8, 1, 9, 10}},
  };
  for (const auto& c : cases) {
    for (const auto& s : c.sent) ASSERT_EQ(submit(p[s.who], c.key, s.value, c.pref), std::vector<uint8_t>{0});
    auto top = send(5, as(p[0]).i32(1).i32(10).text(c.key, 16));
    ASSERT_EQ(top.size(), c.expectedOrder.size() * 44) << c.key;
    for (size_t i = 0; i < c.expectedOrder.size(); ++i) {
      EXPECT_EQ(i32At(top, i * 44), p[c.expectedOrder[i]]) << c.key << " place " << i + 1;
      // Equal values get places of their own, 1, 2, 3, not a shared one. The standing command must
      // report the same place as the list, although it is a separate request.
      EXPECT_EQ(i32At(top, i * 44 + 40), int32_t(i + 1)) << c.key;
      EXPECT_EQ(standing(p[c.expectedOrder[i]], c.key)[1], int32_t(i + 1)) << c.key << " standing of place " << i + 1;
    }
    // Near by the second place: the first three places, in the same order.
    auto near = send(6, as(p[c.expectedOrder[1]]).i32(3).text(c.key, 16));
    ASSERT_EQ(near.size(), 3 * 44u) << c.key;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(i32At(near, i * 44), p[c.expectedOrder[i]]) << c.key;
  }

  auto fix = [&](int32_t who, const std::string& ref) {
    auto r = send(13, Body().i32(who).text(ref, 64));
    return r.size() == 4 ? i32At(r, 0) : -100;
  };
  const int32_t named = p[2], referee = p[3], other = p[4], nobody = 999999;
  // This player has a referee from here on. The cases below can then tell which check answers
  // first: a result of 2 or 3 for this player means that the check on the text or on the referee's
  // id came before the one for an earlier referee.
  ASSERT_EQ(fix(named, std::to_string(referee)), 0);
  struct Order { const char* what; int32_t who; std::string ref; int32_t result; };
  // Each request breaks more than one rule where it can, and the result shows which rule is
  // checked first. "12x" begins with digits but must be refused as a whole, not read as 12.
  const Order order[] = {
      {"referee text first, before registration", nobody, "abc", 2},
      {"naming oneself before registration", nobody, std::to_string(nobody), 3},
      {"referee text before a referee named earlier", named, "12x", 2},
      {"naming oneself before a referee named earlier", named, std::to_string(named), 3},
      {"an unregistered referee before a referee named earlier", named, std::to_string(nobody), 2},
      {"a referee named earlier", named, std::to_string(other), 1},
      {"an unregistered referee", other, std::to_string(nobody), 2},
      {"a negative referee", other, "-5", 2},
  };
  for (const auto& o : order) EXPECT_EQ(fix(o.who, o.ref), o.result) << o.what;
  auto count = send(14, Body().i32(referee));
  ASSERT_EQ(count.size(), 4u);
  // Just the one accepted request counts; the refused ones for the same player added nothing to
  // it.
  EXPECT_EQ(i32At(count, 0), 1);
}

// Later apps add their game id and device id to the two referee commands; then only the device
// that registered the user id may name a referee for it or read its count. The short forms of
// older apps are answered unless the operator requires the device.
TEST_P(RankingProtocol, RefereeCommandsCheckTheDeviceWhenTheyNameOne) {
  const int32_t a = registerDevice("ref-a"), b = registerDevice("ref-b"), c = registerDevice("ref-c");
  // Appends the device part, a 4-byte game id and a 48-byte device id, behind the 68 bytes of the
  // short form. An empty Body as the device leaves the short form unchanged.
  auto fix = [&](int32_t who, int32_t referee, const Body& device, const rankingsvc::RankingRules& rules = {}) {
    Body body = Body().i32(who).text(std::to_string(referee), 64);
    body.bytes.insert(body.bytes.end(), device.bytes.begin(), device.bytes.end());
    return send(13, body, 1, rules);
  };
  auto search = [&](int32_t who, const Body& device, const rankingsvc::RankingRules& rules = {}) {
    Body body = Body().i32(who);
    body.bytes.insert(body.bytes.end(), device.bytes.begin(), device.bytes.end());
    return send(14, body, 1, rules);
  };
  auto device = [](int32_t game, const std::string& id) { return Body().i32(game).text(id, 48); };
  // A refusal is one byte, while an answer of these two commands is a 4-byte number with its low
  // byte first. {2, 0, 0, 0} is thus a count of 2 in a search and the code 2 or 3 in the first
  // byte when naming a referee.
  const std::vector<uint8_t> refused{1}, stored{0, 0, 0, 0};
  const rankingsvc::RankingRules required{true};
  struct Case { const char* what; std::vector<uint8_t> got, expected; };
  // The requests are sent while this array is being filled, and the loop at the end only compares.
  // C++ evaluates a braced list from left to right, so the order of the rows is the order of the
  // requests: moving a row changes what the later ones find. The count of 2 needs both stored
  // rows, b's and c's, above it.
  const Case cases[] = {
      {"another device names a referee for b", fix(b, a, device(30, "ref-a")), refused},
      {"b's device in another game", fix(b, a, device(31, "ref-b")), refused},
      {"an empty device", fix(b, a, device(30, "")), refused},
      {"an unregistered user with some device", fix(999999, a, device(30, "ref-a")), refused},
      {"the short form when the device is required", fix(b, a, Body(), required), refused},
      {"b's own device", fix(b, a, device(30, "ref-b")), stored},
      {"c's own device, the device required", fix(c, a, device(30, "ref-c"), required), stored},
      {"another device reads a's count", search(a, device(30, "ref-b")), refused},
      {"the short search when the device is required", search(a, Body(), required), refused},
      {"a's own device reads its count", search(a, device(30, "ref-a")), (std::vector<uint8_t>{2, 0, 0, 0})},
      {"the short search of older apps", search(a, Body()), (std::vector<uint8_t>{2, 0, 0, 0})},
      // The text checks come before the device's, as they need no store.
      {"naming oneself from another device", fix(b, b, device(30, "ref-a")), (std::vector<uint8_t>{3, 0, 0, 0})},
      {"a device part cut short", send(13, Body().i32(b).text(std::to_string(a), 64).i32(30).text("ref-b", 47)),
       std::vector<uint8_t>{2}},
      {"a search with a device part cut short", send(14, Body().i32(a).i32(30).text("ref-a", 40)), std::vector<uint8_t>{2}},
  };
  // The cases run in order: had a refused request stored anything, b's own request would find a
  // referee named already, and a's count would not be 2.
  for (const auto& k : cases) EXPECT_EQ(k.got, k.expected) << k.what;
}

// Runs each test of the fixture once per store. SetUp compares the parameter with "redis" and
// takes any other value for SQLite, so a new store needs a branch there as well as a name here.
INSTANTIATE_TEST_SUITE_P(Stores, RankingProtocol, ::testing::Values("sqlite", "redis"));

}  // namespace

namespace {

TEST(SqliteStore, PointsNamesAndRefereesSurviveAReopen) {
  const auto dir = std::filesystem::temp_directory_path() / ("rank-reopen-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "r.db").string();
  std::string error;
  int32_t a = 0, b = 0;
  {
    // The inner scope closes the first store before the file is opened again, so what is read
    // below comes from the file and not from the first object's memory.
    auto s = rankingsvc::SqliteStore::open(path, &error);
    ASSERT_TRUE(s) << error;
    a = s->createUser(30, "a");
    b = s->createUser(30, "b");
    ASSERT_TRUE(s->setPoints(a, "k", 90, '0'));
    ASSERT_TRUE(s->setPoints(b, "k", 120, '0'));
    ASSERT_TRUE(s->renameUser(a, "it's me"));
    ASSERT_EQ(s->fixReferee(b, a), 0);
  }
  auto s = rankingsvc::SqliteStore::open(path, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->createUser(30, "a"), a);
  // Being first with 90 against 120 also shows that the key's direction was kept: with higher
  // values better, the 120 would lead.
  EXPECT_EQ(s->standing(a, "k")->rank, 1);
  EXPECT_EQ(s->standing(b, "k")->value, 120);
  EXPECT_EQ(s->userName(a), "it's me");
  EXPECT_EQ(s->refereeCount(a), 1);
  // The link itself must survive, not just the count: naming the same referee again is still
  // answered as already done.
  EXPECT_EQ(s->fixReferee(b, a), 1);
  s.reset();
  std::filesystem::remove_all(dir);
}


// The log is copied into the database file soon after writes, not only when the store closes:
// a checkpoint is what puts the writes on the disk for good (the commits themselves are not
// synced), so a file that never gets one would lose everything since the start to a power cut.
TEST(SqliteStore, WritesReachTheDatabaseFileItselfSoon) {
  const auto dir = std::filesystem::temp_directory_path() / ("rank-ckpt-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "copy");
  std::string error;
  auto s = rankingsvc::SqliteStore::open((dir / "r.db").string(), &error);
  ASSERT_TRUE(s) << error;
  constexpr int kWrites = 500;
  // The store takes points for ids that were not registered; the user check is made for requests,
  // not here. Each write has its own user id, so 500 writes make 500 rows.
  for (int i = 1; i <= kWrites; ++i) ASSERT_TRUE(s->setPoints(i, "30_1_0_ckpt", i, '1'));
  // The database file alone, without its log, as a disk would hold it after a power cut.
  auto inTheFileAlone = [&] {
    // Copying leaves the store's own files alone, and without the log beside it the copy shows
    // just what the main file holds. A copy taken too early may lack the table or be caught half
    // written. It then fails to open or to answer, n stays -1 and the caller tries again.
    std::filesystem::copy_file(dir / "r.db", dir / "copy" / "r.db", std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    int64_t n = -1;
    if (sqlite3_open_v2((dir / "copy" / "r.db").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT count(*) FROM points", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
      // The statement has to go before the connection, since sqlite3_close refuses while one is
      // open. Both calls accept a null pointer, and a handle from a failed open needs closing too.
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
  };
  int64_t stored = -1;
  // Polls for about five seconds, 100 rounds of 50 ms, and stops as soon as all rows are there.
  // The store must stay open until then, because closing it would write the log back and hide a
  // missing checkpoint.
  for (int wait = 0; wait < 100 && stored != kWrites; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stored = inTheFileAlone();
  }
  EXPECT_EQ(stored, kWrites) << "the store is still open: only a checkpoint can have put them there";
  s.reset();
  std::filesystem::remove_all(dir);
}
}  // namespace

namespace {

// Every command on a store that cannot answer: each says that the store failed, never data that
// reads as "nobody is ranked" or "not registered". a and b are users the store had.
void expectEveryCommandFails(rankingsvc::RankingStore& store, int32_t a, int32_t b, const std::string& how) {
  // A missing or too short reply becomes an empty body, which matches none of the expected answers
  // and so fails its case.
  auto send = [&](uint32_t command, const Body& body) {
    auto r = rankingsvc::handleRankingRequest(store, request(command, body.bytes));
    return r && r->size() >= 12 ? std::vector<uint8_t>(r->begin() + 12, r->end()) : std::vector<uint8_t>{};
  };
  const Body mine = Body().prefix(30, "fa", a);
  struct Case { const char* what; uint32_t command; Body body; std::vector<uint8_t> reply; };
  // The failure takes the form of the command's normal answer. Registration gives the id 0, naming
  // a referee gives -1 as four 0xFF bytes, and the others the single byte 3, distinct from 1 (not
  // this user) and 4 (not ranked).
  const Case cases[] = {
      {"create user", 1, Body().i32(30).text("fresh", 48), {0, 0, 0, 0}},
      {"rename", 2, Body(mine).text("n", 32), {3}},
      {"set points", 3, Body(mine).i32(20).text("k", 16).byte('1').byte(0).byte(0).byte(0), {3}},
      {"user rank", 4, Body(mine).text("k", 16), {3}},
      {"top list", 5, Body(mine).i32(1).i32(10).text("k", 16), {3}},
      {"near by", 6, Body(mine).i32(3).text("k", 16), {3}},
      {"rank once", 11, Body(mine).i32(5).text("k", 16), {3}},
      {"my position", 12, Body(mine).text("k", 32), {3}},
      {"fix referee", 13, Body().i32(a).text(std::to_string(b), 64), {0xFF, 0xFF, 0xFF, 0xFF}},
      {"search referee", 14, Body().i32(a), {3}},
      {"fix referee naming the device", 13, Body().i32(a).text(std::to_string(b), 64).i32(30).text("fa", 48),
       {0xFF, 0xFF, 0xFF, 0xFF}},
      {"search referee naming the device", 14, Body().i32(a).i32(30).text("fa", 48), {3}},
  };
  for (const auto& c : cases) EXPECT_EQ(send(c.command, c.body), c.reply) << c.what << ", " << how;
}

TEST(RankingStoreFailure, EveryCommandAnswersStoreFailed) {
  auto redis = std::make_unique<testsvc::LocalRedis>();
  ASSERT_TRUE(redis->up()) << "redis-server did not start";
  std::string error;
  auto store = rankingsvc::RedisStore::open("127.0.0.1", redis->port(), "f:", &error);
  ASSERT_TRUE(store) << error;
  const int32_t a = store->createUser(30, "fa"), b = store->createUser(30, "fb");
  ASSERT_TRUE(store->setPoints(a, "k", 10, '1'));
  // A working answer first: 12 bytes, the three counts. Without it the failures below could come
  // from a store that had not worked at all.
  const auto counts = rankingsvc::handleRankingRequest(*store, request(11, Body().prefix(30, "fa", a).i32(5).text("k", 16).bytes));
  ASSERT_TRUE(counts && counts->size() >= 12);
  ASSERT_EQ(counts->size() - 12, 12u);
  // Returns once the server process has ended, so the store is left with a connection whose other
  // end is gone. The server is held by pointer so that it can go before the store does.
  redis.reset();
  expectEveryCommandFails(*store, a, b, "the server gone");
}

// A peer on the store's port that gives its first answers as told (PONG, …) and then sends every
// command back as it came: what a connection that reached itself reads, which hiredis takes for
// an array answer.
class EchoPeer {
 public:
  // Port 0 lets the kernel choose, and getsockname reads the choice back. The socket listens
  // before the thread starts, so a client may connect as soon as the constructor returns: its
  // connection waits in the queue. The thread starts last because it uses the members set before
  // it.
  explicit EchoPeer(std::vector<std::string> first = {"+PONG\r\n"}) : first_(std::move(first)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 16);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~EchoPeer() {
    // The flag is seen within one poll timeout, about 50 ms. The listening socket is closed after
    // the join, as the thread still polls it until then.
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  int port() const { return port_; }

 private:
  void serve() {
    // Entry 0 is the listening socket and the accepted connections follow, which is why the loops
    // over connections start at 1.
    std::vector<pollfd> fds{{listen_, POLLIN, 0}};
    // Counts reads over all connections together, not per connection: a client that reconnects
    // goes on in the list of first answers and does not start it again. One read is taken for one
    // command, which suits a client that waits for each answer.
    size_t answered = 0;
    while (!stop_) {
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      // A new connection enters with revents 0, so the loop below passes over it in this round and
      // the next poll reports its data.
      if (fds[0].revents & POLLIN) fds.push_back({::accept(listen_, nullptr, nullptr), POLLIN, 0});
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
        if (n <= 0) {
          ::close(fds[i].fd);
          // The entries behind the erased one move down by one. Stepping i back makes the loop's
          // ++i land on the one that took its place, which would otherwise be skipped.
          fds.erase(fds.begin() + ptrdiff_t(i--));
          continue;
        }
        if (answered < first_.size()) {
          const std::string& a = first_[answered++];
          (void)!::write(fds[i].fd, a.data(), a.size());
        } else {
          (void)!::write(fds[i].fd, buf, size_t(n));
        }
      }
    }
    for (size_t i = 1; i < fds.size(); ++i) ::close(fds[i].fd);
  }

  const std::vector<std::string> first_;
  int listen_ = -1, port_ = 0;
  // Written by the destroying thread and read by the serving one, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(RankingStoreFailure, AnswersOfAnotherShapeAreStoreFailures) {
  std::string error;
  {
    // The start-up's look at the key layout gets an answer of another shape: no store at all.
    EchoPeer peer;
    // After PONG the next command comes straight back. A command travels as an array of strings,
    // so the store reads a well-formed answer of the wrong type, not a broken connection, and must
    // not take it for an empty or current layout.
    EXPECT_FALSE(rankingsvc::RedisStore::open("127.0.0.1", peer.port(), "f:", &error));
    EXPECT_NE(error.find("older key layout"), std::string::npos) << error;
  }
  // PONG, then "the layout is today's", then every command sent back.
  EchoPeer peer({"+PONG\r\n", "$1\r\n2\r\n"});
  auto store = rankingsvc::RedisStore::open("127.0.0.1", peer.port(), "f:", &error);
  ASSERT_TRUE(store) << error;
  // The peer keeps no users, so 1 and 2 are made-up ids. The expected replies are the same as for
  // a lost server: an answer of the wrong type must not turn into "not registered" or an empty
  // list.
  expectEveryCommandFails(*store, 1, 2, "every command sent back as its answer");
}

}  // namespace
