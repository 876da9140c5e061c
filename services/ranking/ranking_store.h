#pragma once
// Where the ranking service keeps players and their points. One interface, two kinds: SQLite
// embedded in one service instance, or Redis shared by any number of instances.
//
// A ranking key is the client's opaque key text (game id, mode, level and name). Each key has a
// preference fixed by its first submission: '1' higher values are better, '0' lower ones are.
// Rank 1 is the best value; among equal values the lower user id (the player registered first)
// ranks first, in every store.
//
// Every method is safe to call from several threads at once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rankingsvc {

struct RankRecord {
  int32_t userId = 0;
  int32_t value = 0;
  std::string name;
  int32_t rank = 0;  // from 1
};

// How a value compares with everyone ranked under a key.
struct RankCounts {
  int32_t better = 0;  // players with a better value
  int32_t worse = 0;   // players with a worse value: the ones this value beats
  int32_t equal = 0;   // players with the same value
};

// A player's standing under one key.
struct UserStanding {
  int32_t value = 0;  // the player's value; 0 when unranked
  int32_t rank = 0;   // from 1; 0 when unranked
  int32_t total = 0;  // players ranked under the key
  int32_t best = 0;   // the best value under the key; 0 when nobody is ranked
};

// Whether a user id is the one a device registered.
enum class Ownership { kOwner, kNotOwner, kFailed };

// Every method answers a failure of storage as such (0, false, kFailed, -1 or nothing), never as
// data: an unreachable store must not read as "nobody is ranked".
class RankingStore {
 public:
  virtual ~RankingStore() = default;

  // The id of this device in this game, made on its first registration; 0 when storage failed.
  virtual int32_t createUser(int32_t gameId, const std::string& deviceId) = 0;
  // Whether userId is the id this game and device registered (kNotOwner also for unknown ids).
  virtual Ownership owner(int32_t userId, int32_t gameId, const std::string& deviceId) = 0;
  // False when storage failed.
  virtual bool renameUser(int32_t userId, const std::string& name) = 0;
  // The player's name (kDefaultName for one who never renamed); nothing when storage failed.
  virtual std::optional<std::string> userName(int32_t userId) = 0;

  // Keeps the better of the stored and the new value. False when storage failed.
  virtual bool setPoints(int32_t userId, const std::string& key, int32_t value, char pref) = 0;
  virtual std::optional<RankCounts> rankOnce(const std::string& key, int32_t value) = 0;
  virtual std::optional<UserStanding> standing(int32_t userId, const std::string& key) = 0;
  // Records ranked firstRank .. firstRank + count - 1 (fewer at the end of the list), names filled.
  virtual std::optional<std::vector<RankRecord>> range(const std::string& key, int32_t firstRank,
                                                       int32_t count) = 0;

  // A registered player names another registered player as the one who referred them, once:
  // 0 stored; 1 already named one; 2 this player or the referee is not registered; -1 storage
  // failed. (Naming oneself is refused before the store is asked.)
  virtual int32_t fixReferee(int32_t userId, int32_t refereeId) = 0;
  // How many players named this player as their referee; nothing when storage failed.
  virtual std::optional<int32_t> refereeCount(int32_t userId) = 0;

  // Whether the store answers now (every master, on a cluster); may wait as long as a command.
  virtual bool ping() = 0;
};

// The default name of a player who never renamed.
inline constexpr const char* kDefaultName = "----";

}  // namespace rankingsvc
