#include "services/ranking/redis_link.h"

#include <hiredis/hiredis.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <unordered_map>

#include "services/ranking/redis_slots.h"

namespace rankingsvc {

RedisReply::RedisReply(redisReply* r) : r_(r) {}
RedisReply::RedisReply(RedisReply&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
RedisReply& RedisReply::operator=(RedisReply&& o) noexcept {
  if (this != &o) {
    if (r_) freeReplyObject(r_);
    r_ = o.r_;
    o.r_ = nullptr;
  }
  return *this;
}
RedisReply::~RedisReply() {
  if (r_) freeReplyObject(r_);
}
bool RedisReply::failed() const { return !r_ || r_->type == REDIS_REPLY_ERROR; }
bool RedisReply::nil() const { return r_ && r_->type == REDIS_REPLY_NIL; }
bool RedisReply::isInteger() const { return r_ && r_->type == REDIS_REPLY_INTEGER; }
bool RedisReply::isText() const { return r_ && (r_->type == REDIS_REPLY_STRING || r_->type == REDIS_REPLY_STATUS); }
bool RedisReply::isArray() const { return r_ && r_->type == REDIS_REPLY_ARRAY; }
long long RedisReply::integer() const { return r_ && r_->type == REDIS_REPLY_INTEGER ? r_->integer : 0; }
std::string RedisReply::str() const {
  return r_ && (r_->type == REDIS_REPLY_STRING || r_->type == REDIS_REPLY_STATUS) ? std::string(r_->str, r_->len)
                                                                                 : std::string();
}
std::string RedisReply::error() const {
  return r_ && r_->type == REDIS_REPLY_ERROR ? std::string(r_->str, r_->len) : std::string();
}
namespace {

std::vector<std::string> textOf(const redisReply* array) {
  std::vector<std::string> out;
  for (size_t i = 0; i < array->elements; ++i) {
    const redisReply* e = array->element[i];
    if (e->type == REDIS_REPLY_INTEGER) out.push_back(std::to_string(e->integer));
    else if (e->type == REDIS_REPLY_STRING || e->type == REDIS_REPLY_STATUS) out.emplace_back(e->str, e->len);
    else out.emplace_back();
  }
  return out;
}

}  // namespace

std::vector<std::string> RedisReply::strings() const {
  if (!r_ || r_->type != REDIS_REPLY_ARRAY) return {};
  return textOf(r_);
}

std::optional<std::vector<std::string>> RedisReply::stringsOf(size_t i) const {
  if (!r_ || r_->type != REDIS_REPLY_ARRAY || i >= r_->elements || r_->element[i]->type != REDIS_REPLY_ARRAY)
    return std::nullopt;
  return textOf(r_->element[i]);
}

namespace {

std::atomic<int> commandTimeoutMs{2000};

// One connection; a broken one is dropped by its pool and the next caller opens a new one.
class Connection {
 public:
  Connection(const std::string& host, int port) {
    const int ms = commandTimeoutMs.load();
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ctx_ = redisConnectWithTimeout(host.c_str(), port, tv);
    if (ctx_ && !ctx_->err) redisSetTimeout(ctx_, tv);
    selfConnected_ = ctx_ && !ctx_->err && connectedToItself(ctx_->fd);
  }
  ~Connection() {
    if (ctx_) redisFree(ctx_);
  }
  bool usable() const { return ctx_ && !ctx_->err && !selfConnected_ && wrongNode_.empty(); }
  std::string error() const {
    if (selfConnected_) return "connected to itself (nothing listens on the port)";
    if (!wrongNode_.empty()) return wrongNode_;
    return ctx_ ? ctx_->errstr : "out of memory";
  }

  // Whether the server is the cluster node of that id; a connection to another one is unusable.
  bool isNode(const std::string& id) {
    const RedisCommand myId{"CLUSTER", "MYID"};
    auto r = pipeline({&myId});
    if (!usable()) return false;
    if (r[0].isText() && r[0].str() == id) return true;
    wrongNode_ = "not cluster node " + id + " (a server that took its address)";
    return false;
  }

  std::vector<RedisReply> pipeline(const std::vector<const RedisCommand*>& commands) {
    for (const RedisCommand* args : commands) {
      std::vector<const char*> argv;
      std::vector<size_t> lens;
      for (const auto& a : *args) {
        argv.push_back(a.data());
        lens.push_back(a.size());
      }
      if (usable()) redisAppendCommandArgv(ctx_, int(argv.size()), argv.data(), lens.data());
    }
    std::vector<RedisReply> replies;
    for (size_t i = 0; i < commands.size(); ++i) {
      void* r = nullptr;
      if (usable() && redisGetReply(ctx_, &r) == REDIS_OK) replies.emplace_back(static_cast<redisReply*>(r));
      else replies.emplace_back();
    }
    return replies;
  }

 private:
  // A connect to a loopback port nobody listens on can be given that same port as its own end and
  // so reach itself: every command then comes back as its own reply. A node that died leaves its
  // port free, and the link keeps dialling it until the map moves on.
  static bool connectedToItself(int fd) {
    sockaddr_storage mine{}, peer{};
    socklen_t mineLen = sizeof mine, peerLen = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &mineLen) != 0 ||
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
      return false;
    return mineLen == peerLen && std::memcmp(&mine, &peer, mineLen) == 0;
  }

  redisContext* ctx_ = nullptr;
  bool selfConnected_ = false;
  std::string wrongNode_;
};

// Idle connections to one server, shared by the threads that call it.
class Pool {
 public:
  Pool(std::string host, int port) : host_(std::move(host)), port_(port) {}
  const std::string& host() const { return host_; }
  int port() const { return port_; }

  // The cluster node id the server at this address must have; every new connection checks it,
  // so that a server that took the address of a node that went away (another cluster's node, a
  // lone server) is never read as that node. "" checks nothing.
  void expectNode(const std::string& id) {
    std::lock_guard guard(lock_);
    if (id == nodeId_) return;
    nodeId_ = id;
    idle_.clear();  // checked against the id that was
  }

  std::vector<RedisReply> pipeline(const std::vector<const RedisCommand*>& commands) {
    std::unique_ptr<Connection> c;
    std::string id;
    {
      std::lock_guard guard(lock_);
      id = nodeId_;
      if (!idle_.empty()) {
        c = std::move(idle_.back());
        idle_.pop_back();
      }
    }
    std::vector<RedisReply> replies;
    if (!c) {
      c = std::make_unique<Connection>(host_, port_);
      if (!id.empty() && c->usable()) c->isNode(id);
    }
    if (c->usable()) replies = c->pipeline(commands);
    else replies.resize(commands.size());
    std::lock_guard guard(lock_);
    if (c->usable() && id == nodeId_) idle_.push_back(std::move(c));
    else if (!c->usable()) lastError_ = host_ + ":" + std::to_string(port_) + ": " + c->error();
    return replies;
  }
  std::string lastError() {
    std::lock_guard guard(lock_);
    return lastError_;
  }

 private:
  const std::string host_;
  const int port_;
  std::mutex lock_;  // guards the members below
  std::vector<std::unique_ptr<Connection>> idle_;
  std::string nodeId_;
  std::string lastError_;
};

// SCAN through one server's keys, a thousand at a time.
std::optional<std::vector<std::string>> scanKeys(Pool& pool, const std::string& pattern) {
  std::vector<std::string> keys;
  std::string cursor = "0";
  do {
    const RedisCommand scan{"SCAN", cursor, "MATCH", pattern, "COUNT", "1000"};
    auto r = pool.pipeline({&scan});
    const auto page = r[0].stringsOf(1);
    if (r[0].failed() || !page || r[0].strings().size() != 2) return std::nullopt;
    cursor = r[0].strings()[0];
    keys.insert(keys.end(), page->begin(), page->end());
  } while (cursor != "0");
  return keys;
}

class SingleLink : public RedisLink {
 public:
  SingleLink(std::string host, int port) : pool_(std::move(host), port) {}
  std::optional<std::vector<std::string>> keysMatching(const std::string& pattern) override {
    return scanKeys(pool_, pattern);
  }
  std::vector<RedisReply> pipeline(const std::vector<RedisCommand>& commands) override {
    std::vector<const RedisCommand*> all;
    for (const auto& c : commands) all.push_back(&c);
    return pool_.pipeline(all);
  }
  std::string lastError() override { return pool_.lastError(); }

 private:
  Pool pool_;
};

// A cluster: each command goes to the master that owns its key's slot. The slot map is read at
// start and again when a node answers MOVED or cannot be reached; ASK is followed once with
// ASKING; a command is redirected a bounded number of times, then fails like any store failure.
class ClusterLink : public RedisLink {
 public:
  static constexpr int kMaxRedirects = 5;

  ClusterLink(std::string host, int port) { pool(host, port); }

  // Reads the slot map again. gone: a node that did not answer; a map that still gives it the
  // slot is taken only when no node tells otherwise (news of a failover spreads node by node).
  bool refresh(Pool* gone = nullptr, size_t slot = 0) {
    // Refreshes are rate-limited: a dead master makes every caller want one at once.
    {
      std::lock_guard guard(refreshLock_);
      const auto now = std::chrono::steady_clock::now();
      if (haveMap_ && now - lastRefresh_ < std::chrono::milliseconds(200)) return true;
      lastRefresh_ = now;
    }
    std::optional<std::array<Pool*, kSlotCount>> stale;
    std::vector<Pool*> candidates;
    {
      std::shared_lock guard(lock_);
      for (auto& [_, p] : pools_) candidates.push_back(p.get());
    }
    for (Pool* p : candidates) {
      const RedisCommand ask{"CLUSTER", "SLOTS"};
      auto r = p->pipeline({&ask});
      if (r[0].failed() || !r[0].raw() || r[0].raw()->type != REDIS_REPLY_ARRAY) continue;
      std::array<Pool*, kSlotCount> next{};
      bool any = false;
      const redisReply* top = r[0].raw();
      for (size_t i = 0; i < top->elements; ++i) {
        const redisReply* range = top->element[i];
        if (range->type != REDIS_REPLY_ARRAY || range->elements < 3) continue;
        const redisReply* master = range->element[2];
        if (master->type != REDIS_REPLY_ARRAY || master->elements < 2) continue;
        const long long lo = range->element[0]->integer, hi = range->element[1]->integer;
        if (lo < 0 || hi >= (long long)kSlotCount || lo > hi) continue;
        Pool* owner = node(master);
        if (!owner) continue;
        for (long long s = lo; s <= hi; ++s) next[size_t(s)] = owner;
        // Replicas are remembered too: after a failover one of them is whom to ask.
        for (size_t k = 3; k < range->elements; ++k) node(range->element[k]);
        any = true;
      }
      if (!any) continue;
      if (gone && next[slot] == gone) {
        if (!stale) stale = next;
        continue;
      }
      std::unique_lock guard(lock_);
      slots_ = next;
      haveMap_ = true;
      return true;
    }
    if (!stale) return false;
    std::unique_lock guard(lock_);
    slots_ = *stale;
    haveMap_ = true;
    return true;
  }

  std::vector<RedisReply> pipeline(const std::vector<RedisCommand>& commands) override {
    std::vector<RedisReply> replies(commands.size());
    // The commands go grouped by the node that owns them, one round trip per node.
    std::unordered_map<Pool*, std::vector<size_t>> byNode;
    for (size_t i = 0; i < commands.size(); ++i) byNode[owner(commands[i])].push_back(i);
    for (auto& [node, which] : byNode) {
      if (!node) {
        refresh();
        for (size_t i : which) replies[i] = single(commands[i]);
        continue;
      }
      std::vector<const RedisCommand*> batch;
      for (size_t i : which) batch.push_back(&commands[i]);
      auto got = node->pipeline(batch);
      for (size_t k = 0; k < which.size(); ++k) {
        if (needsRedirect(got[k])) got[k] = single(commands[which[k]]);
        replies[which[k]] = std::move(got[k]);
      }
    }
    return replies;
  }

  bool ping() override {
    const auto all = masters();
    if (!all) return false;
    const RedisCommand ping{"PING"};
    for (Pool* m : *all)
      if (m->pipeline({&ping})[0].str() != "PONG") return false;
    return true;
  }

  std::optional<std::vector<std::string>> keysMatching(const std::string& pattern) override {
    const auto all = masters();
    if (!all) return std::nullopt;
    std::vector<std::string> keys;
    for (Pool* m : *all) {
      auto some = scanKeys(*m, pattern);
      if (!some) return std::nullopt;
      keys.insert(keys.end(), some->begin(), some->end());
    }
    return keys;
  }

  std::string lastError() override {
    std::shared_lock guard(lock_);
    for (auto& [_, p] : pools_)
      if (auto e = p->lastError(); !e.empty()) return e;
    return "no slot map";
  }

 private:
  // Every master of the slot map as it is now; nothing while a slot has none.
  std::optional<std::vector<Pool*>> masters() {
    refresh();
    std::vector<Pool*> out;
    std::shared_lock guard(lock_);
    for (Pool* p : slots_) {
      if (!p) return std::nullopt;
      if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
  }

  static bool needsRedirect(const RedisReply& r) {
    if (!r.raw()) return true;  // the node did not answer: the map may be out of date
    const std::string e = r.error();
    return e.rfind("MOVED ", 0) == 0 || e.rfind("ASK ", 0) == 0 || e.rfind("TRYAGAIN", 0) == 0;
  }

  // A node of a CLUSTER SLOTS answer (host, port, id, …) -> its pool, told the node's id.
  Pool* node(const redisReply* n) {
    if (n->type != REDIS_REPLY_ARRAY || n->elements < 2 || n->element[0]->type != REDIS_REPLY_STRING ||
        n->element[1]->type != REDIS_REPLY_INTEGER)
      return nullptr;
    Pool* p = pool(std::string(n->element[0]->str, n->element[0]->len), int(n->element[1]->integer));
    if (n->elements >= 3 && n->element[2]->type == REDIS_REPLY_STRING && n->element[2]->len > 0)
      p->expectNode(std::string(n->element[2]->str, n->element[2]->len));
    return p;
  }

  // "MOVED 3999 127.0.0.1:6381" -> the pool of 127.0.0.1:6381.
  Pool* target(const std::string& error) {
    const size_t space = error.rfind(' ');
    const size_t colon = error.rfind(':');
    if (space == std::string::npos || colon == std::string::npos || colon < space) return nullptr;
    const int port = std::atoi(error.c_str() + colon + 1);
    if (port <= 0 || port > 65535) return nullptr;
    return pool(error.substr(space + 1, colon - space - 1), port);
  }

  // One command followed through its redirects.
  RedisReply single(const RedisCommand& command) {
    Pool* node = owner(command);
    bool asking = false;
    RedisReply r;
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
      if (!node) {
        refresh();
        node = owner(command);
        if (!node) return RedisReply();
      }
      if (asking) {
        const RedisCommand ask{"ASKING"};
        auto two = node->pipeline({&ask, &command});
        r = std::move(two[1]);
      } else {
        r = std::move(node->pipeline({&command})[0]);
      }
      asking = false;
      if (!needsRedirect(r)) return r;
      const std::string e = r.error();
      if (!r.raw()) {
        // The node is down or gone: ask the cluster who owns the slot now. Until a replica is
        // promoted the answer is the same dead node, and the command fails as a store failure.
        refresh(node, command.size() >= 2 ? keySlot(command[1]) : 0);
        Pool* now = owner(command);
        if (now == node) return r;
        node = now;
      } else if (e.rfind("MOVED ", 0) == 0) {
        node = target(e);
        refresh();
      } else if (e.rfind("ASK ", 0) == 0) {
        node = target(e);
        asking = true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // TRYAGAIN: a slot is moving
      }
    }
    return r;
  }

  Pool* owner(const RedisCommand& command) {
    if (command.size() < 2) return anyNode();
    std::shared_lock guard(lock_);
    return slots_[keySlot(command[1])];
  }

  Pool* anyNode() {
    std::shared_lock guard(lock_);
    for (Pool* p : slots_)
      if (p) return p;
    return pools_.empty() ? nullptr : pools_.begin()->second.get();
  }

  Pool* pool(const std::string& host, int port) {
    const std::string name = host + ":" + std::to_string(port);
    {
      std::shared_lock guard(lock_);
      if (auto it = pools_.find(name); it != pools_.end()) return it->second.get();
    }
    std::unique_lock guard(lock_);
    auto& p = pools_[name];
    if (!p) p = std::make_unique<Pool>(host, port);
    return p.get();
  }

  std::shared_mutex lock_;  // guards the slot map and the pools
  std::array<Pool*, kSlotCount> slots_{};
  std::unordered_map<std::string, std::unique_ptr<Pool>> pools_;
  std::mutex refreshLock_;  // guards the two below
  bool haveMap_ = false;
  std::chrono::steady_clock::time_point lastRefresh_{};
};

}  // namespace

void setRedisCommandTimeout(int milliseconds) { commandTimeoutMs.store(milliseconds > 0 ? milliseconds : 1); }

std::unique_ptr<RedisLink> connectRedis(const std::string& host, int port, std::string* error) {
  auto link = std::make_unique<SingleLink>(host, port);
  if (link->run({"PING"}).failed()) {
    if (error) *error = "redis at " + host + ":" + std::to_string(port) + " does not answer: " + link->lastError();
    return nullptr;
  }
  return link;
}

std::unique_ptr<RedisLink> connectRedisCluster(const std::string& host, int port, std::string* error) {
  auto link = std::make_unique<ClusterLink>(host, port);
  if (!link->refresh()) {
    if (error)
      *error = "redis cluster at " + host + ":" + std::to_string(port) + " gives no slot map: " + link->lastError();
    return nullptr;
  }
  return link;
}

}  // namespace rankingsvc
