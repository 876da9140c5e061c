// Load generator for tessera-server: client threads that each open a fresh connection per
// command, as the app's ranking client does, and report commands a second and latency
// percentiles.
//
//   ranking_load --port P --players N --seconds S --threads T --command rankonce|setpoints|populate
//                [--ids FILE]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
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
};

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
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (ok) {
    const auto wire = kvlframe::encode(payload, kvlframe::kDefaultKey);
    ok = ::send(fd, wire.data(), wire.size(), MSG_NOSIGNAL) == ssize_t(wire.size());
  }
  uint8_t len[4];
  ok = ok && readAll(fd, len, 4);
  const int32_t n = ok ? kvlframe::getI32(len) : 0;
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

std::vector<uint8_t> createUser(int32_t i) {
  std::vector<uint8_t> b(52, 0);
  kvlframe::putI32(&b[0], 30);
  kvlframe::putText(&b[4], 48, ("bench-" + std::to_string(i)).c_str());
  return kvlframe::commandPayload(1, kvlframe::kDirectionRequest, b);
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

  std::vector<int32_t> ids(size_t(o.players), 0);
  if (FILE* f = std::fopen(o.ids.c_str(), "rb")) {
    ids.resize(std::fread(ids.data(), sizeof(int32_t), ids.size(), f));
    std::fclose(f);
  }
  if (ids.empty()) {
    std::fprintf(stderr, "no ids in %s: run --command populate first\n", o.ids.c_str());
    return 2;
  }
  const bool rank = o.command == "rankonce";
  std::atomic<bool> stop{false};
  std::vector<std::vector<double>> latencies(size_t(o.threads));
  std::atomic<long> failures{0};
  std::vector<std::thread> ts;
  const auto start = Clock::now();
  for (int t = 0; t < o.threads; ++t)
    ts.emplace_back([&, t] {
      std::mt19937 rng(unsigned(t * 7919 + 1));
      std::vector<uint8_t> reply;
      auto& mine = latencies[size_t(t)];
      while (!stop) {
        const int i = int(rng() % unsigned(ids.size()));
        const int32_t value = int32_t(rng() % 100000);
        const auto payload = rank ? rankOnce(i, ids[size_t(i)], value) : setPoints(i, ids[size_t(i)], value);
        const auto t0 = Clock::now();
        // A rank-once answer is three counts; a set-points answer one code, 0.
        if (!exchange(o.port, payload, reply) || reply.size() != (rank ? 24u : 13u) || (!rank && reply[12] != 0))
          ++failures;
        mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      }
    });
  std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
  stop = true;
  for (auto& t : ts) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  auto pct = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(p * all.size()))]; };
  std::printf("%-10s %9.0f commands/s  p50 %7.0f us  p99 %7.0f us  (%zu commands, %ld failed, %d client threads)\n",
              o.command.c_str(), double(all.size()) / elapsed, pct(0.50), pct(0.99), all.size(), failures.load(),
              o.threads);
  return failures ? 1 : 0;
}
