// The Redis store on a real Redis Cluster (three masters, three replicas, on loopback ports): the
// same answers as on one Redis server, two service instances on one cluster, and a failover.
// One cluster per test program: each case starts its own, so there are few, broad cases.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "services/ranking/ranking_protocol.h"
#include "services/ranking/redis_store.h"
#include "tests/services/frame_client.h"
#include "tests/services/local_processes.h"

namespace {

using namespace std::chrono_literals;
using testsvc::Body;
using testsvc::i32At;
using testsvc::request;

// Every command, with ties, several keys in several slots and both preferences; the replies in
// order.
std::vector<std::vector<uint8_t>> everyCommand(rankingsvc::RankingStore& store) {
  std::vector<std::vector<uint8_t>> replies;
  auto send = [&](uint32_t command, const Body& body) {
    auto r = rankingsvc::handleRankingRequest(store, request(command, body.bytes));
    replies.push_back(r ? *r : std::vector<uint8_t>{});
    return replies.back();
  };
  std::mt19937 rng(7);
  const char* keys[] = {"30_1_0_a", "30_2_0_b", "30_3_0_c{x}"};
  const char prefs[] = {'1', '0', '1'};
  std::vector<int32_t> ids;
  for (int i = 0; i < 24; ++i) {
    auto r = send(1, Body().i32(30).text("dev" + std::to_string(i), 48));
    ids.push_back(r.size() == 16 ? i32At(r, 12) : 0);
  }
  send(1, Body().i32(30).text("dev0", 48));
  auto as = [&](int i) { return Body().prefix(30, "dev" + std::to_string(i), ids[size_t(i)]); };
  for (int i = 0; i < 24; i += 4) send(2, as(i).text("name " + std::to_string(i) + " 'x'", 32));
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 24; ++i) {
      Body b = as(i);
      for (int k = 0; k < 3; ++k) b.i32(int32_t(rng() % 12)).text(keys[k], 16).byte(uint8_t(prefs[k])).byte(0).byte(0).byte(0);
      send(3, b);
    }
  for (int i = 0; i < 24; ++i) {
    Body ranks = as(i);
    for (const char* k : keys) ranks.text(k, 16);
    send(4, ranks);
    for (const char* k : keys) {
      send(6, as(i).i32(5).text(k, 16));
      send(12, as(i).text(k, 32));
    }
  }
  for (const char* k : keys) {
    for (int v = -1; v < 14; v += 3) send(11, as(0).i32(v).text(k, 16));
    send(5, as(0).i32(1).i32(100).text(k, 16));
    send(5, as(0).i32(5).i32(7).text(k, 16));
    send(5, as(0).i32(30).i32(10).text(k, 16));
  }
  send(11, as(0).i32(1).text("30_9_9_nobody", 16));
  for (int i = 1; i < 24; i += 2) send(13, Body().i32(ids[size_t(i)]).text(std::to_string(ids[size_t(i - 1)]), 64));
  send(13, Body().i32(ids[3]).text(std::to_string(ids[5]), 64));
  send(13, Body().i32(ids[4]).text(std::to_string(ids[4]), 64));
  send(13, Body().i32(ids[4]).text("999999", 64));
  for (int i = 0; i < 24; ++i) send(14, Body().i32(ids[size_t(i)]));
  // The referee commands naming the device: the ownership check reads the device's key.
  for (int i = 6; i < 10; ++i) {
    const Body fix = Body().i32(ids[size_t(i)]).text(std::to_string(ids[0]), 64);
    send(13, Body(fix).i32(30).text("dev" + std::to_string(i + 1), 48));
    send(13, Body(fix).i32(30).text("dev" + std::to_string(i), 48));
    send(14, Body().i32(ids[size_t(i)]).i32(30).text("dev" + std::to_string(i), 48));
    send(14, Body().i32(ids[size_t(i)]).i32(30).text("dev" + std::to_string(i + 1), 48));
  }
  send(2, Body().prefix(30, "dev1", ids[2]).text("mallory", 32));
  send(5, as(0).i32(1).i32(100).text(keys[0], 16));
  return replies;
}

// The sets of the older key layout, written to a server and to the cluster alike before the
// stores open: plain decimal members and plain values, over keys in several slots.
const char* const kOlderKeys[] = {"old_a", "old_b", "old_c", "old_d{x}", "old_e"};

void writeOlderLayout(rankingsvc::RedisLink& link) {
  for (size_t k = 0; k < std::size(kOlderKeys); ++k) {
    const std::string key = kOlderKeys[k];
    link.run({"SET", "t:pref:" + key, k % 2 ? "0" : "1"});
    rankingsvc::RedisCommand add{"ZADD", "t:board:" + key};
    for (int user = 1; user <= 40; ++user) {
      add.push_back(std::to_string((user * 37 + int(k)) % 23));
      add.push_back(std::to_string(user));
    }
    link.run(add);
  }
}

std::vector<std::vector<rankingsvc::RankRecord>> olderKeyLists(rankingsvc::RankingStore& store) {
  std::vector<std::vector<rankingsvc::RankRecord>> out;
  for (const char* key : kOlderKeys) out.push_back(store.range(key, 1, 100).value_or(std::vector<rankingsvc::RankRecord>{}));
  return out;
}

TEST(RedisCluster, EveryCommandAnswersAsOnOneServer) {
  testsvc::LocalCluster cluster;
  ASSERT_TRUE(cluster.ready()) << "the cluster did not form";
  testsvc::LocalRedis redis;
  ASSERT_TRUE(redis.up());
  std::string error;
  {
    auto server = rankingsvc::connectRedis("127.0.0.1", redis.port(), &error);
    auto nodes = rankingsvc::connectRedisCluster("127.0.0.1", cluster.anyPort(), &error);
    ASSERT_TRUE(server && nodes) << error;
    writeOlderLayout(*server);
    writeOlderLayout(*nodes);
  }
  auto one = rankingsvc::RedisStore::open("127.0.0.1", redis.port(), "t:", &error);
  ASSERT_TRUE(one) << error;
  auto many = rankingsvc::RedisStore::openCluster("127.0.0.1", cluster.anyPort(), "t:", &error);
  ASSERT_TRUE(many) << error;
  const auto expected = everyCommand(*one);
  const auto got = everyCommand(*many);
  ASSERT_EQ(got.size(), expected.size());
  int storeFailures = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i], expected[i]) << "reply " << i;
    if (got[i].size() == 13 && got[i][12] == 3) ++storeFailures;
  }
  EXPECT_EQ(storeFailures, 0);
  // The older sets were moved from every master, as from the one server.
  const auto moved = olderKeyLists(*many);
  EXPECT_EQ(moved.size(), std::size(kOlderKeys));
  for (const auto& l : moved) EXPECT_EQ(l.size(), 40u);
  const auto movedOnOne = olderKeyLists(*one);
  for (size_t k = 0; k < moved.size() && k < movedOnOne.size(); ++k)
    for (size_t i = 0; i < moved[k].size() && i < movedOnOne[k].size(); ++i) {
      EXPECT_EQ(moved[k][i].userId, movedOnOne[k][i].userId) << kOlderKeys[k] << " place " << i + 1;
      EXPECT_EQ(moved[k][i].value, movedOnOne[k][i].value) << kOlderKeys[k] << " place " << i + 1;
    }
  std::set<int> olderMasters;
  for (const char* key : kOlderKeys) olderMasters.insert(cluster.masterOf(std::string("t:board:") + key));
  EXPECT_GE(olderMasters.size(), 2u) << "the older sets lay on more than one master";
  // The keys did spread over every master (so lists named players on several of them).
  std::set<int> masters;
  for (int id = 1; id <= 24; ++id) masters.insert(cluster.masterOf("t:user:" + std::to_string(id)));
  EXPECT_EQ(masters.size(), 3u);
}

// A lone server that took the address of a node the cluster lost (master and replica both gone,
// so the slot map keeps naming that node): nothing is read from it or written to it.
TEST(RedisCluster, AServerAtALostNodesAddressIsNotTakenForIt) {
  testsvc::LocalCluster cluster;
  ASSERT_TRUE(cluster.ready()) << "the cluster did not form";
  std::string error;
  auto store = rankingsvc::RedisStore::openCluster("127.0.0.1", cluster.anyPort(), "t:", &error);
  ASSERT_TRUE(store) << error;
  const std::string key = "30_9_0_gone";
  const int32_t a = store->createUser(30, "lost-a");
  ASSERT_GT(a, 0);
  ASSERT_TRUE(store->setPoints(a, key, 10, '1'));
  const auto counts = store->rankOnce(key, 5);
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->better, 1);

  const int master = cluster.masterOf("t:rank:" + key);
  ASSERT_GT(master, 0);
  const auto replicas = cluster.replicasOf(master);
  ASSERT_FALSE(replicas.empty());
  cluster.kill(master);
  for (int r : replicas) cluster.kill(r);
  testsvc::LocalRedis stranger(master);
  ASSERT_TRUE(stranger.up()) << "the lost master's port was taken meanwhile";
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(store->rankOnce(key, 5)) << "counts read from a server that is not the slot's master";
    EXPECT_FALSE(store->setPoints(a, key, 20, '1')) << "points stored on a server that is not the slot's master";
  }
  EXPECT_EQ(testsvc::commandOutput("redis-cli -p " + std::to_string(master) + " dbsize"), "0\n");
}

std::optional<std::vector<uint8_t>> exchange(int port, uint32_t command, const Body& body) {
  testsvc::FrameClient c(port);
  if (!c.connected() || !c.sendFrame(request(command, body.bytes))) return std::nullopt;
  auto r = c.readFrame(10000);
  if (!r || r->size() < 12) return std::nullopt;
  return std::vector<uint8_t>(r->begin() + 12, r->end());
}

int32_t registerDevice(int port, const std::string& device) {
  auto r = exchange(port, 1, Body().i32(30).text(device, 48));
  return r && r->size() == 4 ? i32At(*r, 0) : 0;
}

std::optional<std::vector<uint8_t>> submit(int port, const std::string& device, int32_t user, const std::string& key,
                                           int32_t value) {
  return exchange(port, 3, Body().prefix(30, device, user).i32(value).text(key, 16).byte('1').byte(0).byte(0).byte(0));
}

// Waits until every replica of the master has acknowledged everything it has (replication is
// asynchronous, and whichever replica wins the election must hold the points).
bool replicated(int master) {
  for (int i = 0; i < 400; ++i) {
    const std::string info = testsvc::commandOutput("redis-cli -p " + std::to_string(master) + " info replication");
    const size_t at = info.find("master_repl_offset:");
    const size_t count = info.find("connected_slaves:");
    if (at != std::string::npos && count != std::string::npos) {
      const long long mine = std::atoll(info.c_str() + at + 19);
      const int replicas = std::atoi(info.c_str() + count + 17);
      bool all = replicas > 0;
      for (int r = 0; all && r < replicas; ++r) {
        const size_t line = info.find("slave" + std::to_string(r) + ":");
        const size_t end = line == std::string::npos ? line : info.find('\n', line);
        const std::string entry = line == std::string::npos ? "" : info.substr(line, end - line);
        const size_t off = entry.find("offset=");
        all = entry.find("state=online") != std::string::npos && off != std::string::npos &&
              std::atoll(entry.c_str() + off + 7) >= mine;
      }
      if (all) return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

TEST(RedisCluster, TwoServicesShareItAndOutliveAFailover) {
  testsvc::LocalCluster cluster;
  ASSERT_TRUE(cluster.ready()) << "the cluster did not form";
  const std::string at = "127.0.0.1:" + std::to_string(cluster.anyPort());
  testsvc::LocalServer one({"--redis-cluster", at});
  testsvc::LocalServer two({"--redis-cluster", at});
  ASSERT_GT(one.rankPort(), 0);
  ASSERT_GT(two.rankPort(), 0);
  const std::string key = "30_9_0_fo";
  const int32_t a = registerDevice(one.rankPort(), "cluster-a");
  ASSERT_GT(a, 0);
  EXPECT_EQ(registerDevice(two.rankPort(), "cluster-a"), a);
  const int32_t b = registerDevice(two.rankPort(), "cluster-b");
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  ASSERT_EQ(submit(one.rankPort(), "cluster-a", a, key, 10), std::vector<uint8_t>{0});
  ASSERT_EQ(submit(two.rankPort(), "cluster-b", b, key, 30), std::vector<uint8_t>{0});
  const auto before = exchange(two.rankPort(), 11, Body().prefix(30, "cluster-a", a).i32(20).text(key, 16));
  ASSERT_TRUE(before && before->size() == 12);
  EXPECT_EQ(i32At(*before, 0), 1);
  EXPECT_EQ(i32At(*before, 4), 1);

  const int master = cluster.masterOf("tessera:rank:" + key);
  ASSERT_GT(master, 0);
  ASSERT_TRUE(replicated(master));
  cluster.kill(master);
  // Meanwhile every answer is either the right one or "store failed"; then the promoted replica
  // serves again, with no restart of the service.
  bool back = false;
  int failedMeanwhile = 0;
  const auto until = std::chrono::steady_clock::now() + 60s;  // a loaded machine; usually 2 to 4 s
  while (!back && std::chrono::steady_clock::now() < until) {
    const auto r = exchange(one.rankPort(), 11, Body().prefix(30, "cluster-a", a).i32(20).text(key, 16));
    ASSERT_TRUE(r) << "every request is answered";
    if (r->size() == 1) {
      EXPECT_EQ((*r)[0], 3);
      ++failedMeanwhile;
      std::this_thread::sleep_for(100ms);
      continue;
    }
    EXPECT_EQ(*r, *before) << "the promoted replica has the points";
    back = true;
  }
  EXPECT_TRUE(back) << "commands work again after the failover";
  // Whether an answer fell in the gap before the promotion depends on the machine's load; that
  // the points came back from another master does not (news of the promotion reaches the node
  // asked in its own time).
  int promoted = 0;
  for (int i = 0; i < 600 && (promoted == 0 || promoted == master); ++i) {
    promoted = cluster.masterOf("tessera:rank:" + key);
    if (promoted == 0 || promoted == master) std::this_thread::sleep_for(50ms);
  }
  EXPECT_GT(promoted, 0);
  EXPECT_NE(promoted, master) << "the slot is served by the promoted replica";
  std::printf("answers of \"store failed\" before the promotion: %d\n", failedMeanwhile);
  // The other instance learns of the new master at its own first try; until the news has reached
  // the node it asks, it too answers "store failed".
  std::optional<std::vector<uint8_t>> stored;
  for (int i = 0; i < 300 && stored != std::vector<uint8_t>{0}; ++i) {
    stored = submit(two.rankPort(), "cluster-a", a, key, 40);
    ASSERT_TRUE(stored == std::vector<uint8_t>{0} || stored == std::vector<uint8_t>{3});
    if (stored != std::vector<uint8_t>{0}) std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(stored, std::vector<uint8_t>{0});
  const auto after = exchange(one.rankPort(), 11, Body().prefix(30, "cluster-a", a).i32(35).text(key, 16));
  ASSERT_TRUE(after && after->size() == 12);
  EXPECT_EQ(i32At(*after, 0), 1) << "40 is better than 35";
  EXPECT_EQ(i32At(*after, 4), 1) << "30 is worse";
}

}  // namespace
