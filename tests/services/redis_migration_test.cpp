// The sets of the older Redis key layout are moved into today's at start-up, on a real
// redis-server holding data written the older way.
#include "services/ranking/redis_migration.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

#include "services/ranking/redis_link.h"
#include "services/ranking/redis_store.h"
#include "tests/services/local_processes.h"

namespace {

using rankingsvc::RedisCommand;

std::unique_ptr<rankingsvc::RedisLink> linkTo(const testsvc::LocalRedis& redis) {
  std::string error;
  auto link = rankingsvc::connectRedis("127.0.0.1", redis.port(), &error);
  EXPECT_TRUE(link) << error;
  return link;
}

void run(rankingsvc::RedisLink& link, const RedisCommand& c) {
  auto r = link.run(c);
  ASSERT_FALSE(r.failed()) << c[0] << " " << c[1] << ": " << r.error();
}

std::vector<std::pair<int32_t, int32_t>> list(rankingsvc::RankingStore& store, const std::string& key) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& r : store.range(key, 1, 100).value_or(std::vector<rankingsvc::RankRecord>{}))
    out.emplace_back(r.userId, r.value);
  return out;
}

// The older sets as the older service wrote them: plain decimal members and plain values, the
// preference beside them. Some players already have points in today's sets (a service of today
// ran before the move): each keeps the better of the two. A prefix with pattern characters must
// read only its own keys: "mx:" matches "m*:" as a pattern.
TEST(RedisLayoutMove, OlderSetsAreMovedOnceKeepingEachPlayersBetterValue) {
  testsvc::LocalRedis redis;
  ASSERT_TRUE(redis.up()) << "redis-server did not start";
  auto link = linkTo(redis);
  ASSERT_TRUE(link);
  const std::string p = "m*:";
  for (const RedisCommand& c : std::vector<RedisCommand>{
           {"SET", p + "pref:hi", "1"},
           {"ZADD", p + "board:hi", "50", "1", "70", "2", "70", "12", "70", "10", "30", "11", "1", "mallory"},
           {"SET", p + "pref:lo", "0"},
           {"ZADD", p + "board:lo", "9", "4", "5", "3", "-2", "7"},
           {"ZADD", p + "board:nopref", "12", "5"},
           {"ZADD", p + "board:inf", "inf", "6", "3.5", "8", "4", "9"},
           {"SET", p + "board:text", "not a set"},
           // Today's layout already: user 2 at 90 (better than its older 70), user 1 at 40 (worse).
           {"SET", p + "pref:hi", "1"},
           {"ZADD", p + "rank:hi", "-90", "0000000002", "-40", "0000000001"},
           {"SET", "mx:pref:hi", "1"},
           {"ZADD", "mx:board:hi", "1000", "99"},
       })
    run(*link, c);

  std::string error;
  auto store = rankingsvc::RedisStore::open("127.0.0.1", redis.port(), p, &error);
  ASSERT_TRUE(store) << error;
  using List = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(list(*store, "hi"), (List{{2, 90}, {10, 70}, {12, 70}, {1, 50}, {11, 30}}));
  EXPECT_EQ(list(*store, "lo"), (List{{7, -2}, {3, 5}, {4, 9}}));
  EXPECT_EQ(list(*store, "nopref"), (List{{5, 12}}));
  EXPECT_EQ(list(*store, "inf"), (List{{9, 4}})) << "an infinite or fractional score is no value";
  EXPECT_EQ(store->standing(3, "lo")->rank, 2);
  // The key without a preference got the older service's reading of it, for good.
  ASSERT_TRUE(store->setPoints(5, "nopref", 20, '0'));
  EXPECT_EQ(list(*store, "nopref"), (List{{5, 20}}));
  EXPECT_EQ(link->run({"ZCARD", p + "board:hi"}).integer(), 6) << "the older sets stay as they were";
  EXPECT_EQ(link->run({"EXISTS", "mx:rank:hi"}).integer(), 0) << "another prefix's sets are not this one's";
  EXPECT_EQ(link->run({"GET", p + "layout"}).str(), "2");

  // Done once: an older point written later is not looked for at the next start...
  run(*link, {"ZADD", p + "board:hi", "100", "13"});
  store = rankingsvc::RedisStore::open("127.0.0.1", redis.port(), p, &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->standing(13, "hi")->rank, 0);
  // ...unless the operator removes the mark: the move runs again and changes nothing else.
  run(*link, {"DEL", p + "layout"});
  store = rankingsvc::RedisStore::open("127.0.0.1", redis.port(), p, &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(list(*store, "hi"), (List{{13, 100}, {2, 90}, {10, 70}, {12, 70}, {1, 50}, {11, 30}}));
  EXPECT_EQ(list(*store, "lo"), (List{{7, -2}, {3, 5}, {4, 9}}));
}

// Two service instances starting at once on the same Redis both move the sets, page by page and
// interleaved; the sets come out as one move makes them.
TEST(RedisLayoutMove, TwoInstancesMovingAtOnceAgree) {
  testsvc::LocalRedis redis;
  ASSERT_TRUE(redis.up()) << "redis-server did not start";
  auto link = linkTo(redis);
  ASSERT_TRUE(link);
  const std::string p = "two:";
  std::mt19937 rng(11);
  std::map<int32_t, int32_t> best;  // user -> value, higher is better
  run(*link, {"SET", p + "pref:big", "1"});
  for (int chunk = 0; chunk < 8; ++chunk) {
    RedisCommand older{"ZADD", p + "board:big"}, today{"ZADD", p + "rank:big"};
    for (int i = 0; i < 500; ++i) {
      const int32_t user = chunk * 500 + i + 1, was = int32_t(rng() % 1000), now = int32_t(rng() % 1000);
      older.push_back(std::to_string(was));
      older.push_back(std::to_string(user));
      best[user] = was;
      if (i % 3 == 0) {
        today.push_back(std::to_string(-now));
        today.push_back(rankingsvc::rankMember(user));
        best[user] = std::max(was, now);
      }
    }
    run(*link, older);
    run(*link, today);
  }
  std::vector<rankingsvc::LayoutMove> moves(2);
  std::vector<std::thread> instances;
  for (auto& m : moves)
    instances.emplace_back([&] {
      auto own = linkTo(redis);
      if (own) m = rankingsvc::moveOlderLayout(*own, p);
    });
  for (auto& t : instances) t.join();
  for (const auto& m : moves) {
    EXPECT_TRUE(m.ok) << m.error;
    EXPECT_EQ(m.points, 4000);
  }
  const auto all = link->run({"ZRANGE", p + "rank:big", "0", "-1", "WITHSCORES"}).strings();
  ASSERT_EQ(all.size(), 2 * best.size());
  std::map<int32_t, int32_t> got;
  for (size_t i = 0; i + 1 < all.size(); i += 2) got[std::stoi(all[i])] = -std::stoi(all[i + 1]);
  EXPECT_EQ(got, best);
}

TEST(RedisLayoutMove, AStoreThatStopsAnsweringIsAFailureNotAnEmptyMove) {
  testsvc::LocalRedis redis;
  ASSERT_TRUE(redis.up()) << "redis-server did not start";
  rankingsvc::setRedisCommandTimeout(300);
  auto link = linkTo(redis);
  ASSERT_TRUE(link);
  run(*link, {"ZADD", "f:board:k", "5", "1"});
  redis.pause();
  const auto m = rankingsvc::moveOlderLayout(*link, "f:");
  redis.resume();
  rankingsvc::setRedisCommandTimeout(2000);
  EXPECT_FALSE(m.ok);
  EXPECT_FALSE(m.error.empty());
  EXPECT_EQ(link->run({"EXISTS", "f:layout"}).integer(), 0) << "not marked as done";
}

}  // namespace
