// Load generator for tessera-server: a fresh connection per command, as the app's ranking client
// makes them, and commands a second and latency percentiles. populate registers the players on
// --threads threads; the load keeps --threads connections going from one thread.
//
// zrank and zadd send Redis's own commands to a Redis server the same way, as redis-benchmark
// -k 0 sends them (ZRANK of the set the Redis store keeps, ZADD to another, twelve-digit random
// members), so both servers can be measured with one client and the client's own cost is the
// same on both sides.
//
//   ranking_load --port P --players N --seconds S --threads T
//                --command rankonce|setpoints|populate|zrank|zadd [--ids FILE] [--sources N]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/frame/kvl_frame.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int port = 6600;
  int players = 100000;
  double seconds = 10;
  int threads = 8;
  std::string command = "rankonce";
  std::string ids = "ranking_load.ids";  // user ids by player, written by populate
  int sources = 1;  // loopback addresses the connections come from: 127.0.0.1, or 127.0.0.2 and on
};

// recv may deliver fewer bytes than asked, so the loop continues from where the last read ended.
// Zero (the peer closed) or a negative result gives false, with whatever had arrived left in the
// buffer.
bool readAll(int fd, uint8_t* at, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::recv(fd, at + got, n - got, 0);
    if (r <= 0) return false;
    got += size_t(r);
  }
  return true;
}

// One exchange over a fresh connection; false on any failure.
bool exchange(int port, const std::vector<uint8_t>& payload, std::vector<uint8_t>& reply) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  // Switches off Nagle's algorithm, so a small command is not held back to be merged with later
  // data.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // From here each step runs only if the ones before it succeeded, and no step returns early, so
  // the socket is closed on every path.
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (ok) {
    const auto wire = kvlframe::encode(payload, kvlframe::kDefaultKey);
    // A partial send counts as a failure. MSG_NOSIGNAL turns a write to a closed connection into
    // an error return, where SIGPIPE would by default end the whole process.
    ok = ::send(fd, wire.data(), wire.size(), MSG_NOSIGNAL) == ssize_t(wire.size());
  }
  uint8_t len[4];
  ok = ok && readAll(fd, len, 4);
  const int32_t n = ok ? kvlframe::getI32(len) : 0;
  // The length comes from the peer, so it is checked against a limit of 1,048,576 before the reply
  // is resized to it.
  ok = ok && kvlframe::lengthAcceptable(n, 1 << 20);
  if (ok) {
    reply.resize(size_t(n));
    ok = readAll(fd, reply.data(), reply.size());
    if (ok) kvlframe::unscramble(reply, kvlframe::kDefaultKey);
  }
  ::close(fd);
  return ok;
}

// Player i is the device "bench-i"; its user id is whatever registration gave (ids arrive in the
// order the registrations did), kept by populate in the ids file.
std::string deviceOf(int i) { return "bench-" + std::to_string(i); }

std::vector<uint8_t> prefix(int i, int32_t user) {
  std::vector<uint8_t> b(56, 0);
  kvlframe::putI32(&b[0], 30);
  kvlframe::putText(&b[4], 48, deviceOf(i).c_str());
  kvlframe::putI32(&b[52], user);
  return b;
}

std::vector<uint8_t> setPoints(int i, int32_t user, int32_t value) {
  auto b = prefix(i, user);
  b.resize(56 + 24, 0);
  kvlframe::putI32(&b[56], value);
  kvlframe::putText(&b[60], 16, "30_3_0_bench");
  b[76] = '1';
  return kvlframe::commandPayload(3, kvlframe::kDirectionRequest, b);
}

std::vector<uint8_t> rankOnce(int i, int32_t user, int32_t value) {
  auto b = prefix(i, user);
  b.resize(56 + 20, 0);
  kvlframe::putI32(&b[56], value);
  kvlframe::putText(&b[60], 16, "30_3_0_bench");
  return kvlframe::commandPayload(11, kvlframe::kDirectionRequest, b);
}

// Has no id field, since the id is what the reply brings back; the body stops at 52 bytes.
std::vector<uint8_t> createUser(int32_t i) {
  std::vector<uint8_t> b(52, 0);
  kvlframe::putI32(&b[0], 30);
  kvlframe::putText(&b[4], 48, ("bench-" + std::to_string(i)).c_str());
  return kvlframe::commandPayload(1, kvlframe::kDirectionRequest, b);
}

// A Redis command as a client sends it.
std::vector<uint8_t> respCommand(const std::vector<std::string>& args) {
  std::string out = "*" + std::to_string(args.size()) + "\r\n";
  for (const auto& a : args) out += "$" + std::to_string(a.size()) + "\r\n" + a + "\r\n";
  return std::vector<uint8_t>(out.begin(), out.end());
}

// redis-benchmark's __rand_int__ with -r 100000: twelve digits, zero-padded.
std::string randomMember(std::mt19937& rng) {
  char text[16];
  std::snprintf(text, sizeof text, "%012u", unsigned(rng() % 100000));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--port") o.port = std::atoi(v.c_str());
    else if (k == "--players") o.players = std::atoi(v.c_str());
    else if (k == "--seconds") o.seconds = std::atof(v.c_str());
    else if (k == "--threads") o.threads = std::atoi(v.c_str());
    else if (k == "--command") o.command = v;
    else if (k == "--ids") o.ids = v;
    else if (k == "--sources") o.sources = std::max(1, std::min(200, std::atoi(v.c_str())));
  }

  if (o.command == "populate") {
    // Registers the players and gives each a value, using all threads; ids come back in order
    // on a fresh store, so user i has id i + 1.
    std::atomic<int> next{0}, failed{0};
    std::vector<int32_t> ids(size_t(o.players), 0);
    std::vector<std::thread> ts;
    for (int t = 0; t < o.threads; ++t)
      ts.emplace_back([&] {
        std::mt19937 rng(std::random_device{}());
        std::vector<uint8_t> reply;
        for (int i; (i = next++) < o.players;) {
          if (!exchange(o.port, createUser(i), reply) || reply.size() != 16) { ++failed; continue; }
          const int32_t id = kvlframe::getI32(&reply[12]);
          ids[size_t(i)] = id;
          if (id <= 0 || !exchange(o.port, setPoints(i, id, int32_t(rng() % 100000)), reply) || reply.size() != 13 ||
              reply[12] != 0)
            ++failed;
        }
      });
    for (auto& t : ts) t.join();
    if (FILE* f = std::fopen(o.ids.c_str(), "wb")) {
      std::fwrite(ids.data(), sizeof(int32_t), ids.size(), f);
      std::fclose(f);
    }
    std::printf("populated %d players (%d failed)\n", o.players, failed.load());
    return failed ? 1 : 0;
  }

  const bool resp = o.command == "zrank" || o.command == "zadd";
  std::vector<int32_t> ids(size_t(o.players), 0);
  if (resp) ids.assign(1, 0);
  if (FILE* f = resp ? nullptr : std::fopen(o.ids.c_str(), "rb")) {
    ids.resize(std::fread(ids.data(), sizeof(int32_t), ids.size(), f));
    std::fclose(f);
  }
  if (ids.empty()) {
    std::fprintf(stderr, "no ids in %s: run --command populate first\n", o.ids.c_str());
    return 2;
  }
  // The load runs as redis-benchmark's does: one thread, --threads connections at once over epoll,
  // each request on a fresh connection that is closed after its answer; so both clients cost the
  // shared cores about the same.
  const bool rank = o.command == "rankonce";
  std::vector<double> all;
  long failures = 0;
  // A seed of its own each run: a set-points run that repeated an earlier one would only send
  // values already stored, and write nothing.
  std::mt19937 rng(std::random_device{}());
  struct Conn {
    int fd = -1;
    const std::vector<uint8_t>* out = nullptr;
    std::vector<uint8_t> in;
    size_t sent = 0;
    Clock::time_point t0;
  };
  std::vector<Conn> conns(size_t(o.threads));
  const int ep = ::epoll_create1(0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(uint16_t(o.port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The requests are made before the clock starts, as redis-benchmark makes its command once:
  // the time measured is the exchanges', not the making of random requests. More than a run
  // sends, so that no set-points request comes twice (a repeat would write nothing).
  std::vector<std::vector<uint8_t>> requests(size_t(std::max(16384.0, o.seconds * 25000)));
  for (auto& r : requests) {
    const int i = int(rng() % unsigned(ids.size()));
    const int32_t value = int32_t(rng() % 100000);
    if (resp)
      r = o.command == "zrank" ? respCommand({"ZRANK", "tessera:rank:30_3_0_bench", randomMember(rng)})
                               : respCommand({"ZADD", "benchset", randomMember(rng), randomMember(rng)});
    else
      r = kvlframe::encode(rank ? rankOnce(i, ids[size_t(i)], value) : setPoints(i, ids[size_t(i)], value),
                           kvlframe::kDefaultKey);
  }
  size_t nextRequest = 0;
  all.reserve(size_t(o.seconds * 50000));
  auto open = [&](size_t k) {
    Conn& c = conns[k];
    c.out = &requests[nextRequest++ % requests.size()];
    c.in.clear();
    c.sent = 0;
    c.t0 = Clock::now();
    // No TCP_NODELAY: the app's client sets none, nor does redis-benchmark (one small request per
    // connection leaves nothing for Nagle to hold back).
    c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (o.sources > 1) {
      // Each source address has ports of its own: one address can only open as many
      // connections a second as its closed ones free ports (see ranking_load.sh).
      int one = 1;
      ::setsockopt(c.fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
      sockaddr_in from{};
      from.sin_family = AF_INET;
      from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + uint32_t(k % size_t(o.sources)));
      ::bind(c.fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    }
    ::connect(c.fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    epoll_event ev{};
    ev.events = EPOLLOUT | EPOLLIN;
    ev.data.u64 = k;
    ::epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &ev);
  };
  auto finish = [&](size_t k, bool ok) {
    Conn& c = conns[k];
    ::close(c.fd);  // also leaves the epoll set
    c.fd = -1;
    if (!ok) ++failures;
    all.push_back(std::chrono::duration<double, std::micro>(Clock::now() - c.t0).count());
  };
  const auto start = Clock::now();
  const auto until = start + std::chrono::duration<double>(o.seconds);
  for (size_t k = 0; k < conns.size(); ++k) open(k);
  std::vector<epoll_event> events(conns.size());
  while (Clock::now() < until) {
    const int n = ::epoll_wait(ep, events.data(), int(events.size()), 100);
    for (int e = 0; e < n; ++e) {
      const size_t k = events[size_t(e)].data.u64;
      Conn& c = conns[k];
      if (c.fd < 0) continue;
      if (events[size_t(e)].events & (EPOLLERR | EPOLLHUP) && c.sent < c.out->size()) {
        finish(k, false);
        open(k);
        continue;
      }
      if (c.sent < c.out->size() && (events[size_t(e)].events & EPOLLOUT)) {
        const ssize_t w = ::send(c.fd, c.out->data() + c.sent, c.out->size() - c.sent, MSG_NOSIGNAL);
        if (w > 0) c.sent += size_t(w);
        if (c.sent == c.out->size()) {
          epoll_event ev{};
          ev.events = EPOLLIN;
          ev.data.u64 = k;
          ::epoll_ctl(ep, EPOLL_CTL_MOD, c.fd, &ev);
        }
      }
      if (events[size_t(e)].events & EPOLLIN) {
        uint8_t buf[512];
        const ssize_t r = ::recv(c.fd, buf, sizeof buf, 0);
        if (r <= 0) {
          finish(k, false);
          open(k);
          continue;
        }
        c.in.insert(c.in.end(), buf, buf + r);
        if (resp) {
          // One line: an integer (ZADD, ZRANK) or a nil (ZRANK of a member not in the set).
          if (c.in.size() >= 2 && c.in[c.in.size() - 2] == '\r' && c.in.back() == '\n') {
            finish(k, c.in[0] == ':' || (c.in[0] == '$' && c.in[1] == '-'));
            open(k);
          }
          continue;
        }
        if (c.in.size() >= 4) {
          const int32_t len = kvlframe::getI32(c.in.data());
          if (!kvlframe::lengthAcceptable(len, 1 << 20)) {
            finish(k, false);
            open(k);
            continue;
          }
          if (c.in.size() >= 4 + size_t(len)) {
            std::vector<uint8_t> reply(c.in.begin() + 4, c.in.begin() + 4 + len);
            kvlframe::unscramble(reply, kvlframe::kDefaultKey);
            // A rank-once answer is three counts; a set-points answer one code, 0.
            const bool ok = reply.size() == (rank ? 24u : 13u) && (rank || reply[12] == 0);
            finish(k, ok);
            open(k);
          }
        }
      }
    }
  }
  for (auto& c : conns)
    if (c.fd >= 0) ::close(c.fd);
  ::close(ep);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::sort(all.begin(), all.end());
  auto pct = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(p * all.size()))]; };
  std::printf("%-10s %9.0f commands/s  p50 %7.0f us  p99 %7.0f us  (%zu commands, %ld failed, %d connections)\n",
              o.command.c_str(), double(all.size()) / elapsed, pct(0.50), pct(0.99), all.size(), failures, o.threads);
  return failures ? 1 : 0;
}
