/*
 * Keeps players, their devices, referrals and one sorted set of scores per key in Redis, and
 * answers rank queries from those sets. A store is handed out only once its link is up and the
 * older layout has been moved. Submissions and reads both go through the key's preference, which
 * turns a value into the stored score and back, so both must use the same one. Preferences and
 * device owners are also held in memory under lock_, which is released before a command is sent.
 * Store failures come back as their own result, apart from "not there".
 */
#include "services/ranking/redis_store.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "services/ranking/redis_layout.h"
#include "services/ranking/redis_migration.h"

namespace rankingsvc {
namespace {

// Base 10 is given outright, so leading zeros do not make the text octal. Text without a leading
// number gives 0.
long long toInt(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

// Whether a reply is the one its command gives; any other counts as a store failure, so that an
// answer of another shape never reads as "no such key" or a count of 0.
bool badInteger(const RedisReply& r) { return r.failed() || !r.isInteger(); }
// Nil passes: it is the regular answer for a missing key or field, and for a SET with NX that
// wrote nothing. Callers test nil() themselves.
bool badText(const RedisReply& r) { return r.failed() || !(r.isText() || r.nil()); }
bool badIntegerOrNil(const RedisReply& r) { return r.failed() || !(r.isInteger() || r.nil()); }
bool badArray(const RedisReply& r) { return r.failed() || !r.isArray(); }

std::string member(int32_t userId) { return rankMember(userId); }
long long stored(char pref, int32_t value) { return storedScore(pref, value); }
// Gives the right value only with the preference the score was stored under.
int32_t unstored(char pref, long long score) { return valueOfScore(pref, score); }

// The sets of the older layout are moved before anything is served, so no player's points are
// missing from a list; a failure keeps the service from starting rather than serve without them.
bool movedOlderLayout(RedisLink& link, const std::string& prefix, std::string* error) {
  const auto moved = moveOlderLayout(link, prefix);
  if (!moved.ok) {
    if (error) *error = "moving the sets of the older key layout: " + moved.error;
    return false;
  }
  // Stays silent on later starts, since a move already marked as done reports 0 sets.
  if (moved.sets > 0)
    std::fprintf(stderr, "tessera-server: moved %ld ranking sets of the older key layout (%ld points, %ld entries skipped)\n",
                 moved.sets, moved.points, moved.skipped);
  return true;
}

}  // namespace

std::unique_ptr<RedisStore> RedisStore::open(const std::string& host, int port, const std::string& prefix,
                                             std::string* error) {
  auto link = connectRedis(host, port, error);
  // The link is tested first, because the move sends its commands through it.
  if (!link || !movedOlderLayout(*link, prefix, error)) return nullptr;
  return std::unique_ptr<RedisStore>(new RedisStore(std::move(link), prefix));
}

std::unique_ptr<RedisStore> RedisStore::openCluster(const std::string& host, int port, const std::string& prefix,
                                                    std::string* error) {
  auto link = connectRedisCluster(host, port, error);
  if (!link || !movedOlderLayout(*link, prefix, error)) return nullptr;
  return std::unique_ptr<RedisStore>(new RedisStore(std::move(link), prefix));
}

// The game id is a number, so the first '/' after it always ends it and two different pairs cannot
// share a key: game 7 with device "a/b" gives "device:7/a/b" after the prefix.
std::string RedisStore::deviceKey(int32_t gameId, const std::string& deviceId) const {
  return prefix_ + "device:" + std::to_string(gameId) + "/" + deviceId;
}

std::string RedisStore::userKey(int32_t userId) const { return prefix_ + "user:" + std::to_string(userId); }

std::optional<char> RedisStore::preference(const std::string& key) {
  {
    std::lock_guard guard(lock_);
    if (auto it = prefs_.find(key); it != prefs_.end()) return it->second;
  }
  auto r = link_->run({"GET", preferenceKey(prefix_, key)});
  if (badText(r)) return std::nullopt;
  // The default is not put in prefs_: the key's first submission may still fix '0', and a
  // remembered '1' would hide that.
  if (r.nil()) return '1';
  const char p = r.str() == "0" ? '0' : '1';
  std::lock_guard guard(lock_);
  prefs_[key] = p;
  return p;
}

void RedisStore::remember(const std::string& dk, int32_t userId) {
  // registerDevice returns 0 on failure; keeping that out of the map lets the next call try again.
  if (userId <= 0) return;
  std::lock_guard guard(lock_);
  // A full map is emptied whole. This costs only further GETs, as Redis holds the same pairs.
  if (devices_.size() >= kMaxKnownDevices) devices_.clear();
  devices_[dk] = userId;
}

int32_t RedisStore::createUser(int32_t gameId, const std::string& deviceId) {
  const std::string dk = deviceKey(gameId, deviceId);
  {
    std::lock_guard guard(lock_);
    if (auto it = devices_.find(dk); it != devices_.end()) return it->second;
  }
  const int32_t id = registerDevice(dk);
  remember(dk, id);
  return id;
}

// Returns the device's user id, new or existing, or 0 on failure. Two callers may get here at once
// for one device; SET with NX lets one of them win. The loser's number from INCR goes unused, so
// ids can have gaps.
int32_t RedisStore::registerDevice(const std::string& dk) {
  auto known = link_->run({"GET", dk});
  if (badText(known)) return 0;
  if (!known.nil()) return static_cast<int32_t>(toInt(known.str()));
  auto next = link_->run({"INCR", prefix_ + "nextuser"});
  // The range is tested before the id is narrowed to 32 bits.
  if (badInteger(next) || next.integer() <= 0 || next.integer() > INT32_MAX) return 0;
  const std::string fresh = std::to_string(next.integer());
  auto set = link_->run({"SET", dk, fresh, "NX"});
  if (badText(set)) return 0;
  if (set.nil()) {
    // Another instance registered this device first: its id holds.
    auto raced = link_->run({"GET", dk});
    return badText(raced) || raced.nil() ? 0 : static_cast<int32_t>(toInt(raced.str()));
  }
  // HSETNX leaves a name alone that was written once the device key became visible.
  if (badInteger(link_->run({"HSETNX", userKey(int32_t(next.integer())), "name", kDefaultName}))) return 0;
  return static_cast<int32_t>(next.integer());
}

Ownership RedisStore::owner(int32_t userId, int32_t gameId, const std::string& deviceId) {
  const std::string dk = deviceKey(gameId, deviceId);
  {
    std::lock_guard guard(lock_);
    if (auto it = devices_.find(dk); it != devices_.end())
      return it->second == userId ? Ownership::kOwner : Ownership::kNotOwner;
  }
  auto r = link_->run({"GET", dk});
  if (badText(r)) return Ownership::kFailed;
  // An unknown device is not remembered, so a registration made later, here or by another
  // instance, is seen.
  if (r.nil()) return Ownership::kNotOwner;
  const auto id = static_cast<int32_t>(toInt(r.str()));
  remember(dk, id);
  return id == userId ? Ownership::kOwner : Ownership::kNotOwner;
}

bool RedisStore::renameUser(int32_t userId, const std::string& name) {
  // HSET answers 1 for a new field and 0 for an overwritten one; both are success.
  return !badInteger(link_->run({"HSET", userKey(userId), "name", name}));
}

std::optional<std::string> RedisStore::userName(int32_t userId) {
  auto r = link_->run({"HGET", userKey(userId), "name"});
  if (badText(r)) return std::nullopt;
  return r.nil() ? std::string(kDefaultName) : r.str();
}

// The caller's pref counts only for the key's first submission. True means the store took the
// command, not that the score changed: a value no better than the present one also gives true.
bool RedisStore::setPoints(int32_t userId, const std::string& key, int32_t value, char pref) {
  std::optional<char> fixed;
  {
    std::lock_guard guard(lock_);
    if (auto it = prefs_.find(key); it != prefs_.end()) fixed = it->second;
  }
  if (!fixed) {
    // The first submission fixes the key's preference; whichever came first is read back.
    const std::string pk = preferenceKey(prefix_, key);
    // GET must follow SET to see the outcome. If '1' is already fixed and '0' comes in, SET
    // answers nil, GET gives "1", and the score is stored under '1'.
    auto r = link_->pipeline({{"SET", pk, std::string(1, pref == '0' ? '0' : '1'), "NX"}, {"GET", pk}});
    if (badText(r[0]) || badText(r[1]) || r[1].nil()) return false;
    fixed = r[1].str() == "0" ? '0' : '1';
    std::lock_guard guard(lock_);
    prefs_[key] = *fixed;
  }
  // LT adds a new member and replaces an existing one only by a lower stored score: a better value.
  return !badInteger(link_->run({"ZADD", boardKey(key), "LT", std::to_string(stored(*fixed, value)), member(userId)}));
}

std::optional<RankCounts> RedisStore::rankOnce(const std::string& key, int32_t value) {
  const auto pref = preference(key);
  if (!pref) return std::nullopt;
  const std::string board = boardKey(key), v = std::to_string(stored(*pref, value));
  // "(" makes a bound exclusive, so no score is counted twice. With stored scores 10, 20, 20, 30
  // and v = 20 this gives 1 better, 1 worse and 2 equal. The value need not be on the board.
  auto r = link_->pipeline({{"ZCOUNT", board, "-inf", "(" + v}, {"ZCOUNT", board, "(" + v, "+inf"},
                            {"ZCOUNT", board, v, v}});
  for (const auto& one : r)
    if (badInteger(one)) return std::nullopt;
  RankCounts out;
  out.better = static_cast<int32_t>(r[0].integer());
  out.worse = static_cast<int32_t>(r[1].integer());
  out.equal = static_cast<int32_t>(r[2].integer());
  return out;
}

std::optional<UserStanding> RedisStore::standing(int32_t userId, const std::string& key) {
  const auto pref = preference(key);
  if (!pref) return std::nullopt;
  const std::string board = boardKey(key), me = member(userId);
  auto r = link_->pipeline({{"ZCARD", board}, {"ZRANGE", board, "0", "0", "WITHSCORES"}, {"ZSCORE", board, me},
                            {"ZRANK", board, me}});
  if (badInteger(r[0]) || badArray(r[1]) || badText(r[2]) || badIntegerOrNil(r[3])) return std::nullopt;
  UserStanding s;
  s.total = static_cast<int32_t>(r[0].integer());
  // An empty board gives an empty array, and best keeps its initial value.
  if (const auto best = r[1].strings(); best.size() == 2) s.best = unstored(*pref, toInt(best[1]));
  // The four commands are no transaction, so the player may be added between ZSCORE and ZRANK;
  // value and rank are set only together. For a player not on the board, total and best are still
  // filled in.
  if (!r[2].nil() && !r[3].nil()) {
    s.value = unstored(*pref, toInt(r[2].str()));
    // ZRANK counts from 0. Equal scores are ordered by member, so tied players get different ranks
    // here.
    s.rank = static_cast<int32_t>(r[3].integer() + 1);
  }
  return s;
}

std::optional<std::vector<RankRecord>> RedisStore::range(const std::string& key, int32_t firstRank, int32_t count) {
  std::vector<RankRecord> out;
  // Asking for nothing succeeds with an empty list, without a command.
  if (count <= 0) return out;
  if (firstRank < 1) firstRank = 1;
  const auto pref = preference(key);
  if (!pref) return std::nullopt;
  // ZRANGE takes 0-based, inclusive ends: rank 11 with count 10 asks for 10 to 19. The sum is done
  // in 64 bits because a large rank plus count would overflow 32.
  auto r = link_->run({"ZRANGE", boardKey(key), std::to_string(firstRank - 1),
                       std::to_string(int64_t(firstRank) - 1 + count - 1), "WITHSCORES"});
  if (badArray(r)) return std::nullopt;
  const auto pairs = r.strings();
  std::vector<RedisCommand> names;
  // The reply is flat, member then score, so i / 2 is the entry's place: with firstRank 11, i = 4
  // is rank 13.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    RankRecord rec;
    rec.userId = static_cast<int32_t>(toInt(pairs[i]));
    rec.value = unstored(*pref, toInt(pairs[i + 1]));
    rec.rank = firstRank + static_cast<int32_t>(i / 2);
    names.push_back({"HGET", userKey(rec.userId), "name"});
    out.push_back(std::move(rec));
  }
  if (names.empty()) return out;
  // Every name in one round trip.
  auto got = link_->pipeline(names);
  // Replies come in command order, so got[i] belongs to out[i]. One failed name fails the whole
  // page; a missing one becomes the default name.
  for (size_t i = 0; i < out.size(); ++i) {
    if (badText(got[i])) return std::nullopt;
    out[i].name = got[i].nil() ? kDefaultName : got[i].str();
  }
  return out;
}

// Returns 0 when the referee was set and counted, 1 when the user already had one, 2 when either
// user does not exist, and -1 on a store failure.
int32_t RedisStore::fixReferee(int32_t userId, int32_t refereeId) {
  auto known = link_->pipeline({{"EXISTS", userKey(userId)}, {"EXISTS", userKey(refereeId)}});
  if (badInteger(known[0]) || badInteger(known[1])) return -1;
  if (known[0].integer() != 1 || known[1].integer() != 1) return 2;
  // HSETNX answers 1 to a single caller, so concurrent calls for one user raise the count once.
  auto set = link_->run({"HSETNX", userKey(userId), "referee", std::to_string(refereeId)});
  if (badInteger(set)) return -1;
  if (set.integer() != 1) return 1;
  return badInteger(link_->run({"INCR", prefix_ + "referrals:" + std::to_string(refereeId)})) ? -1 : 0;
}

std::optional<int32_t> RedisStore::refereeCount(int32_t userId) {
  auto r = link_->run({"GET", prefix_ + "referrals:" + std::to_string(userId)});
  if (badText(r)) return std::nullopt;
  // No counter yet means no referrals, which is 0 and not a failure.
  return r.nil() ? 0 : static_cast<int32_t>(toInt(r.str()));
}

bool RedisStore::ping() { return link_->ping(); }

}  // namespace rankingsvc
