// Key slots of a Redis Cluster, as the cluster computes them.
#include "services/ranking/redis_slots.h"

#include <gtest/gtest.h>

namespace {

TEST(RedisSlots, KeysAndHashTagsMapToTheClustersSlots) {
  EXPECT_EQ(rankingsvc::crc16("123456789"), 0x31C3);
  struct Case { const char* key; size_t slot; };
  // Slots as `redis-cli cluster keyslot` answers them.
  const Case cases[] = {
      {"foo", 12182},
      {"{user1000}.following", 3443},
      {"{user1000}.followers", 3443},
      {"foo{}{bar}", 8363},     // an empty tag: the whole key
      {"foo{{bar}}zap", 4015},  // the first '{' to the next '}': "{bar"
      {"foo{bar}{zap}", 5061},  // "bar"
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rankingsvc::keySlot(c.key), c.slot) << c.key;
}

}  // namespace
