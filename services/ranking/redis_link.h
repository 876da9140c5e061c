#pragma once
// Commands to Redis over hiredis, binary-safe (every argument goes as its own length-counted
// string, so no key or name text can change a command), from any number of threads.
//
// A link is either one server or a Redis Cluster; the store above it does not know which. Every
// command it sends names its key as its first argument, which is how a cluster link routes it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct redisReply;

namespace rankingsvc {

class RedisReply {
 public:
  RedisReply() = default;
  explicit RedisReply(redisReply* r);
  RedisReply(RedisReply&&) noexcept;
  RedisReply& operator=(RedisReply&&) noexcept;
  ~RedisReply();

  // No answer at all (the connection failed) or an error answer.
  bool failed() const;
  bool nil() const;
  // The answer's shape: a store reads a reply only when it has the shape its command gives, so
  // an answer of another shape (a peer that is not the server it meant) never reads as data.
  bool isInteger() const;
  bool isText() const;  // a string or status answer
  bool isArray() const;
  long long integer() const;
  std::string str() const;  // a string or status answer; "" otherwise
  // An array answer's elements as text (integers as their decimal text).
  std::vector<std::string> strings() const;
  // The elements of the array that is element i of an array answer (SCAN's page), as text;
  // nothing when there is no such array.
  std::optional<std::vector<std::string>> stringsOf(size_t i) const;
  // The error text of an error answer ("MOVED 3999 127.0.0.1:7002", …); "" otherwise.
  std::string error() const;
  const redisReply* raw() const { return r_; }

 private:
  redisReply* r_ = nullptr;
};

using RedisCommand = std::vector<std::string>;

class RedisLink {
 public:
  virtual ~RedisLink() = default;
  // The commands' replies, in order; commands go in as few round trips as the link allows.
  virtual std::vector<RedisReply> pipeline(const std::vector<RedisCommand>& commands) = 0;
  RedisReply run(const RedisCommand& command) { return std::move(pipeline({command})[0]); }
  // Whether every server the link needs answers PING.
  virtual bool ping() { return run({"PING"}).str() == "PONG"; }
  // What the last failure to reach a server said, for the start-up message.
  virtual std::string lastError() = 0;
  // Every key that matches a SCAN pattern, on every master; nothing when a server failed. A
  // key may come twice (SCAN's own rule); one written meanwhile may be missed.
  virtual std::optional<std::vector<std::string>> keysMatching(const std::string& pattern) = 0;
};

// The longest a connection or a command may take before it counts as a store failure (2 s unless
// set); for connections made after the call.
void setRedisCommandTimeout(int milliseconds);

// One Redis server; nullptr with *error set when it does not answer PING.
std::unique_ptr<RedisLink> connectRedis(const std::string& host, int port, std::string* error);
// A Redis Cluster reached through any one of its nodes; nullptr with *error set when no slot map
// can be had from it.
std::unique_ptr<RedisLink> connectRedisCluster(const std::string& host, int port, std::string* error);

}  // namespace rankingsvc
