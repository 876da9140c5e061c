#pragma once
// The shared store: Redis sorted sets, one per ranking key, so any number of service instances can
// serve the same players. Every command touches a single key, so the same layout runs on a Redis
// Cluster unchanged.
//
// Layout under the prefix P (default "tessera:"):
//   P"nextuser"                  counter of user ids
//   P"device:"<game>"/"<device>  the user id of a device
//   P"user:"<id>                 hash: name, referee
//   P"pref:"<key>                the key's preference, '1' or '0', fixed by the first submission
//   P"board:"<key>               sorted set: member user id, score value
//   P"referrals:"<id>            how many players named this player as referee
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/ranking/ranking_store.h"

struct redisContext;

namespace rankingsvc {

class RedisStore : public RankingStore {
 public:
  // Connects once to check the server; nullptr with *error set when it does not answer.
  static std::unique_ptr<RedisStore> open(const std::string& host, int port, const std::string& prefix,
                                          std::string* error);
  ~RedisStore() override;

  int32_t createUser(int32_t gameId, const std::string& deviceId) override;
  bool userExists(int32_t userId) override;
  bool renameUser(int32_t userId, const std::string& name) override;
  std::string userName(int32_t userId) override;
  bool setPoints(int32_t userId, const std::string& key, int32_t value, char pref) override;
  RankCounts rankOnce(const std::string& key, int32_t value) override;
  UserStanding standing(int32_t userId, const std::string& key) override;
  std::vector<RankRecord> range(const std::string& key, int32_t firstRank, int32_t count) override;
  int32_t fixReferee(int32_t userId, const std::string& referee) override;
  int32_t refereeCount(int32_t userId) override;

  class Connection;

 private:
  RedisStore(std::string host, int port, std::string prefix);
  std::unique_ptr<Connection> acquire();
  void release(std::unique_ptr<Connection> c);
  // The key's preference; '1' when the key has none yet. Cached: it never changes once set.
  char preference(Connection& c, const std::string& key);

  std::string host_;
  int port_;
  std::string prefix_;
  std::mutex lock_;  // guards the two members below
  std::vector<std::unique_ptr<Connection>> idle_;
  std::unordered_map<std::string, char> prefs_;
};

}  // namespace rankingsvc
