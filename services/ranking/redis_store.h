#pragma once
// The shared store: Redis sorted sets, one per ranking key, so any number of service instances can
// serve the same players, on one Redis server or on a Redis Cluster. Every command names a single
// key, so each goes to the node that owns it; commands on several keys go as one pipeline.
//
// Layout under the prefix P (default "tessera:"):
//   P"nextuser"                  counter of user ids
//   P"device:"<game>"/"<device>  the user id of a device
//   P"user:"<id>                 hash: name, referee
//   P"pref:"<key>                the key's preference, '1' or '0', fixed by the first submission
//   P"rank:"<key>                sorted set: member the user id as ten digits, score the value
//                                negated for higher-is-better keys, so that ascending order is
//                                best first and equal values stand by user id, as in RankIndex
//   P"referrals:"<id>            how many players named this player as referee
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/ranking/redis_layout.h"
#include "services/ranking/redis_link.h"
#include "services/ranking/ranking_store.h"

namespace rankingsvc {

class RedisStore : public RankingStore {
 public:
  // Connects once to check the server; nullptr with *error set when it does not answer.
  static std::unique_ptr<RedisStore> open(const std::string& host, int port, const std::string& prefix,
                                          std::string* error);
  // The same on a Redis Cluster, reached through any one of its nodes.
  static std::unique_ptr<RedisStore> openCluster(const std::string& host, int port, const std::string& prefix,
                                                 std::string* error);

  int32_t createUser(int32_t gameId, const std::string& deviceId) override;
  Ownership owner(int32_t userId, int32_t gameId, const std::string& deviceId) override;
  bool renameUser(int32_t userId, const std::string& name) override;
  std::optional<std::string> userName(int32_t userId) override;
  bool setPoints(int32_t userId, const std::string& key, int32_t value, char pref) override;
  std::optional<RankCounts> rankOnce(const std::string& key, int32_t value) override;
  std::optional<UserStanding> standing(int32_t userId, const std::string& key) override;
  std::optional<std::vector<RankRecord>> range(const std::string& key, int32_t firstRank, int32_t count) override;
  int32_t fixReferee(int32_t userId, int32_t refereeId) override;
  std::optional<int32_t> refereeCount(int32_t userId) override;
  bool ping() override;

 private:
  RedisStore(std::unique_ptr<RedisLink> link, std::string prefix) : link_(std::move(link)), prefix_(std::move(prefix)) {}
  // The key's preference; '1' when the key has none yet; nothing when storage failed. Cached: it
  // never changes once set.
  std::optional<char> preference(const std::string& key);
  std::string deviceKey(int32_t gameId, const std::string& deviceId) const;
  // The id of a device key, given now when it has none; 0 when storage failed.
  int32_t registerDevice(const std::string& deviceKey);
  std::string userKey(int32_t userId) const;
  std::string boardKey(const std::string& key) const { return rankSetKey(prefix_, key); }

  std::unique_ptr<RedisLink> link_;
  std::string prefix_;
  // A device's user id never changes once given (nothing deletes one), so it is kept once read:
  // the ownership check of most requests then costs no round trip. Bounded: emptied when full.
  void remember(const std::string& deviceKey, int32_t userId);
  static constexpr size_t kMaxKnownDevices = 200000;

  std::mutex lock_;  // guards prefs_ and devices_
  std::unordered_map<std::string, char> prefs_;
  std::unordered_map<std::string, int32_t> devices_;
};

}  // namespace rankingsvc
