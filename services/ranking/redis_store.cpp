/*
 * Keeps players and boards in Redis so that several service instances can share them. Each
 * operation borrows a connection from the idle pool or opens one, runs its commands and hands it
 * back through release. Boards are sorted sets of user ids scored by value, and users are hashes;
 * all keys start with prefix_. Where instances may race, Redis itself decides through NX and GT/LT
 * commands. The mutex guards only the pool and the preference cache, and is not held during
 * network traffic.
 */
#include "services/ranking/redis_store.h"

#include <hiredis/hiredis.h>

#include <cstdlib>
#include <initializer_list>

namespace rankingsvc {

// One connection with binary-safe commands: every argument goes as its own length-counted string,
// so no key or name text can change a command.
class RedisStore::Connection {
 public:
  Connection(const std::string& host, int port) {
    // The same two seconds limit connecting and later each read or write, so a silent server
    // cannot block a caller forever.
    timeval tv{2, 0};
    ctx_ = redisConnectWithTimeout(host.c_str(), port, tv);
    if (ctx_ && !ctx_->err) redisSetTimeout(ctx_, tv);
  }
  ~Connection() { if (ctx_) redisFree(ctx_); }
  // hiredis keeps err set after a connection failure and the context cannot be used again, so
  // every command checks this first.
  bool usable() const { return ctx_ && !ctx_->err; }
  std::string error() const { return ctx_ ? ctx_->errstr : "out of memory"; }

  // Owns one reply and frees it. r stays null when no reply arrived, and the accessors accept
  // that.
  struct Reply {
    redisReply* r = nullptr;
    ~Reply() { if (r) freeReplyObject(r); }
    bool ok() const { return r && r->type != REDIS_REPLY_ERROR; }
    // Also true when there was no reply at all, so callers test ok() as well to tell a missing key
    // from a failed command.
    bool nil() const { return !r || r->type == REDIS_REPLY_NIL; }
    long long integer() const { return r && r->type == REDIS_REPLY_INTEGER ? r->integer : 0; }
    std::string str() const {
      return r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS) ? std::string(r->str, r->len)
                                                                                   : std::string();
    }
  };

  // Several commands in one round trip; one reply each, in order.
  std::vector<std::unique_ptr<Reply>> pipeline(std::initializer_list<std::initializer_list<std::string>> commands) {
    std::vector<std::unique_ptr<Reply>> replies;
    for (const auto& args : commands) {
      std::vector<const char*> argv;
      std::vector<size_t> lens;
      for (const auto& a : args) {
        argv.push_back(a.data());
        lens.push_back(a.size());
      }
      // This only queues the command; the first redisGetReply below sends the whole batch. The
      // arguments are copied while queuing, so argv may go away afterwards.
      if (usable()) redisAppendCommandArgv(ctx_, int(argv.size()), argv.data(), lens.data());
    }
    // One wrapper is added per command even after a failure, so callers can index the result
    // without checking its size.
    for (size_t i = 0; i < commands.size(); ++i) {
      auto reply = std::make_unique<Reply>();
      void* r = nullptr;
      if (usable() && redisGetReply(ctx_, &r) == REDIS_OK) reply->r = static_cast<redisReply*>(r);
      replies.push_back(std::move(reply));
    }
    return replies;
  }

  std::unique_ptr<Reply> run(std::initializer_list<std::string> args) {
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    for (const auto& a : args) {
      argv.push_back(a.data());
      lens.push_back(a.size());
    }
    auto reply = std::make_unique<Reply>();
    if (usable())
      reply->r = static_cast<redisReply*>(redisCommandArgv(ctx_, int(argv.size()), argv.data(), lens.data()));
    return reply;
  }

 private:
  redisContext* ctx_ = nullptr;
};

namespace {

// Text that does not start with a number gives 0.
long long toInt(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

}  // namespace

RedisStore::RedisStore(std::string host, int port, std::string prefix)
    : host_(std::move(host)), port_(port), prefix_(std::move(prefix)) {}

// Defined here because destroying the idle pool needs the complete Connection type.
RedisStore::~RedisStore() = default;

std::unique_ptr<RedisStore> RedisStore::open(const std::string& host, int port, const std::string& prefix,
                                             std::string* error) {
  std::unique_ptr<RedisStore> s(new RedisStore(host, port, prefix));
  auto c = s->acquire();
  // The constructor cannot report a failed connect, so a PING proves that the server answers. An
  // error reply counts as failure too.
  auto pong = c->run({"PING"});
  if (!c->usable() || !pong->ok()) {
    if (error) *error = "redis at " + host + ":" + std::to_string(port) + " does not answer: " + c->error();
    return nullptr;
  }
  // The tested connection goes into the pool and serves the first operation.
  s->release(std::move(c));
  return s;
}

// Takes the most recently returned connection, or opens one after the lock is released so that a
// slow connect does not hold up other threads. The result may be unusable: its commands then yield
// empty replies and release drops it.
std::unique_ptr<RedisStore::Connection> RedisStore::acquire() {
  {
    std::lock_guard guard(lock_);
    if (!idle_.empty()) {
      auto c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
  }
  return std::make_unique<Connection>(host_, port_);
}

void RedisStore::release(std::unique_ptr<Connection> c) {
  if (!c->usable()) return;  // a broken connection is dropped; the next caller opens a new one
  std::lock_guard guard(lock_);
  idle_.push_back(std::move(c));
}

char RedisStore::preference(Connection& c, const std::string& key) {
  {
    std::lock_guard guard(lock_);
    if (auto it = prefs_.find(key); it != prefs_.end()) return it->second;
  }
  auto r = c.run({"GET", prefix_ + "pref:" + key});
  // The default is not cached, because the key may still get its real preference from a first
  // submission, perhaps through another instance. A stored preference is written only with NX, so
  // caching that one is sound.
  if (r->nil() || !r->ok()) return '1';
  const char p = r->str() == "0" ? '0' : '1';
  std::lock_guard guard(lock_);
  prefs_[key] = p;
  return p;
}

// Looks the device up first and draws a new id only when it is unknown. If two instances both miss
// and draw 7 and 8, only one SET NX succeeds; the loser drops its number and reads back the
// winner's. Ids can therefore have gaps, but a device keeps one id. Any failure leaves id at 0.
int32_t RedisStore::createUser(int32_t gameId, const std::string& deviceId) {
  auto c = acquire();
  const std::string dk = prefix_ + "device:" + std::to_string(gameId) + "/" + deviceId;
  int32_t id = 0;
  if (auto known = c->run({"GET", dk}); known->ok() && !known->nil()) {
    id = static_cast<int32_t>(toInt(known->str()));
  } else if (auto next = c->run({"INCR", prefix_ + "nextuser"}); next->ok() && next->integer() > 0 &&
                                                                   next->integer() <= INT32_MAX) {
    const std::string fresh = std::to_string(next->integer());
    auto set = c->run({"SET", dk, fresh, "NX"});
    if (set->ok() && !set->nil()) {
      id = static_cast<int32_t>(next->integer());
      // This creates the user hash that userExists looks for, so it must follow a successful
      // registration.
      c->run({"HSETNX", prefix_ + "user:" + fresh, "name", kDefaultName});
    } else if (auto raced = c->run({"GET", dk}); raced->ok() && !raced->nil()) {
      id = static_cast<int32_t>(toInt(raced->str()));  // another instance registered it first
    }
  }
  release(std::move(c));
  return id;
}

bool RedisStore::userExists(int32_t userId) {
  auto c = acquire();
  auto r = c->run({"EXISTS", prefix_ + "user:" + std::to_string(userId)});
  const bool yes = r->ok() && r->integer() == 1;
  release(std::move(c));
  return yes;
}

bool RedisStore::renameUser(int32_t userId, const std::string& name) {
  // HSET would create the hash of an unknown id and so make that user exist. The check returns its
  // own connection before the next one is acquired.
  if (!userExists(userId)) return false;
  auto c = acquire();
  auto r = c->run({"HSET", prefix_ + "user:" + std::to_string(userId), "name", name});
  // HSET answers 0 when it overwrites a field, so success is judged by the lack of an error, not
  // by the number.
  const bool ok = r->ok();
  release(std::move(c));
  return ok;
}

std::string RedisStore::userName(int32_t userId) {
  auto c = acquire();
  auto r = c->run({"HGET", prefix_ + "user:" + std::to_string(userId), "name"});
  std::string name = r->ok() && !r->nil() ? r->str() : kDefaultName;
  release(std::move(c));
  return name;
}

bool RedisStore::setPoints(int32_t userId, const std::string& key, int32_t value, char pref) {
  auto c = acquire();
  // Must come before preference(): NX lets only the first submission set it, and the read that
  // follows gives the winning preference, which may differ from pref.
  c->run({"SET", prefix_ + "pref:" + key, std::string(1, pref == '0' ? '0' : '1'), "NX"});
  const char fixed = preference(*c, key);
  // GT / LT add a new member and replace an existing one only by a better value.
  auto r = c->run({"ZADD", prefix_ + "board:" + key, fixed == '1' ? "GT" : "LT", std::to_string(value),
                   std::to_string(userId)});
  // ZADD answers 0 when the stored value was already as good or better; that is success too.
  const bool ok = r->ok();
  release(std::move(c));
  return ok;
}

RankCounts RedisStore::rankOnce(const std::string& key, int32_t value) {
  auto c = acquire();
  const char pref = preference(*c, key);
  const std::string board = prefix_ + "board:" + key, v = std::to_string(value);
  // "(" leaves the bound itself out. With scores 50, 40, 40, 30 and value 40 the counts are 1
  // above, 1 below and 2 the same; for a '0' key above and below swap roles.
  auto r = c->pipeline({{"ZCOUNT", board, "(" + v, "+inf"}, {"ZCOUNT", board, "-inf", "(" + v}, {"ZCOUNT", board, v, v}});
  const long long above = r[0]->integer(), below = r[1]->integer(), same = r[2]->integer();
  release(std::move(c));
  RankCounts out;
  out.better = static_cast<int32_t>(pref == '1' ? above : below);
  out.worse = static_cast<int32_t>(pref == '1' ? below : above);
  out.equal = static_cast<int32_t>(same);
  return out;
}

UserStanding RedisStore::standing(int32_t userId, const std::string& key) {
  auto c = acquire();
  const char pref = preference(*c, key);
  const std::string board = prefix_ + "board:" + key, member = std::to_string(userId);
  UserStanding s;
  s.total = static_cast<int32_t>(c->run({"ZCARD", board})->integer());
  // Positions 0 to 0 fetch just the first member with its score, hence two elements. An empty
  // board gives none, and best stays 0.
  if (auto best = c->run({pref == '1' ? "ZREVRANGE" : "ZRANGE", board, "0", "0", "WITHSCORES"});
      best->ok() && best->r->type == REDIS_REPLY_ARRAY && best->r->elements == 2) {
    s.best = static_cast<int32_t>(toInt(std::string(best->r->element[1]->str, best->r->element[1]->len)));
  }
  if (auto score = c->run({"ZSCORE", board, member}); score->ok() && !score->nil()) {
    s.value = static_cast<int32_t>(toInt(score->str()));
    // Redis counts positions from 0, hence the + 1. The direction must match the one range() uses,
    // or a player's rank would disagree with the list.
    auto rank = c->run({pref == '1' ? "ZREVRANK" : "ZRANK", board, member});
    if (rank->ok() && !rank->nil()) s.rank = static_cast<int32_t>(rank->integer() + 1);
  }
  release(std::move(c));
  return s;
}

std::vector<RankRecord> RedisStore::range(const std::string& key, int32_t firstRank, int32_t count) {
  std::vector<RankRecord> out;
  if (count <= 0) return out;
  if (firstRank < 1) firstRank = 1;
  auto c = acquire();
  const char pref = preference(*c, key);
  // Both ends are zero-based and inclusive: firstRank 8 with count 5 asks for 7 to 11. The end is
  // computed in 64 bits so that it cannot overflow.
  auto r = c->run({pref == '1' ? "ZREVRANGE" : "ZRANGE", prefix_ + "board:" + key, std::to_string(firstRank - 1),
                   std::to_string(int64_t(firstRank) - 1 + count - 1), "WITHSCORES"});
  if (r->ok() && r->r->type == REDIS_REPLY_ARRAY) {
    // The reply alternates member and score, so i = 4 is the third record and gets firstRank + 2.
    for (size_t i = 0; i + 1 < r->r->elements; i += 2) {
      RankRecord rec;
      rec.userId = static_cast<int32_t>(toInt(std::string(r->r->element[i]->str, r->r->element[i]->len)));
      rec.value = static_cast<int32_t>(toInt(std::string(r->r->element[i + 1]->str, r->r->element[i + 1]->len)));
      rec.rank = firstRank + static_cast<int32_t>(i / 2);
      out.push_back(std::move(rec));
    }
  }
  for (auto& rec : out) {
    auto name = c->run({"HGET", prefix_ + "user:" + std::to_string(rec.userId), "name"});
    // A user without a stored name still gets a record, under the default name.
    rec.name = name->ok() && !name->nil() ? name->str() : kDefaultName;
  }
  release(std::move(c));
  return out;
}

int32_t RedisStore::fixReferee(int32_t userId, const std::string& referee) {
  char* end = nullptr;
  // end shows where parsing stopped: "12x" is refused because text remains. Empty text leaves
  // nothing behind either, so it needs its own test below.
  const long long ref = std::strtoll(referee.c_str(), &end, 10);
  // An unknown player gets the same answer as an unknown referee.
  if (!userExists(userId)) return 2;
  if (referee.empty() || *end != '\0' || ref <= 0 || ref > INT32_MAX || !userExists(static_cast<int32_t>(ref)))
    return 2;
  if (ref == userId) return 3;
  auto c = acquire();
  auto set = c->run({"HSETNX", prefix_ + "user:" + std::to_string(userId), "referee", std::to_string(ref)});
  int32_t result = -1;
  if (set->ok()) {
    // HSETNX answers 1 only when the field was new, so a second attempt keeps the first referee
    // and answers 1.
    result = set->integer() == 1 ? 0 : 1;
    // Counted only for a newly stored referee, so repeated requests do not raise the total.
    if (result == 0) c->run({"INCR", prefix_ + "referrals:" + std::to_string(ref)});
  }
  release(std::move(c));
  return result;
}

int32_t RedisStore::refereeCount(int32_t userId) {
  auto c = acquire();
  auto r = c->run({"GET", prefix_ + "referrals:" + std::to_string(userId)});
  // The counter first appears with the first referral; until then, or when the command fails, the
  // count is 0.
  const int32_t n = r->ok() && !r->nil() ? static_cast<int32_t>(toInt(r->str())) : 0;
  release(std::move(c));
  return n;
}

}  // namespace rankingsvc
