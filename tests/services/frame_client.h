#pragma once
// A plain blocking client of the framing, written apart from the app's own client, so the
// service is checked against the wire format rather than against shared code paths.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace testsvc {

inline constexpr uint32_t kKey = 0x6B3A9D27u;

inline void scrambleBytes(std::vector<uint8_t>& p) {
  for (size_t i = 0; i + 4 <= p.size(); i += 4)
    for (int b = 0; b < 4; ++b) p[i + b] ^= uint8_t(kKey >> (8 * b));
  for (auto& c : p) c = uint8_t(~c);
}
inline void unscrambleBytes(std::vector<uint8_t>& p) {
  for (auto& c : p) c = uint8_t(~c);
  for (size_t i = 0; i + 4 <= p.size(); i += 4)
    for (int b = 0; b < 4; ++b) p[i + b] ^= uint8_t(kKey >> (8 * b));
}

class FrameClient {
 public:
  // from: the loopback address the connection comes from (the whole 127/8 is this machine).
  explicit FrameClient(int port, const char* from = nullptr) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from) {
      sockaddr_in f{};
      f.sin_family = AF_INET;
      ::inet_pton(AF_INET, from, &f.sin_addr);
      ::bind(fd_, reinterpret_cast<sockaddr*>(&f), sizeof f);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FrameClient() { if (fd_ >= 0) ::close(fd_); }
  bool connected() const { return fd_ >= 0; }

  bool sendRaw(const void* data, size_t n) {
    return fd_ >= 0 && ::send(fd_, data, n, MSG_NOSIGNAL) == ssize_t(n);
  }
  bool sendFrame(std::vector<uint8_t> payload) {
    uint8_t len[4];
    const uint32_t n = uint32_t(payload.size());
    std::memcpy(len, &n, 4);  // the test machines are little-endian, as the wire is
    scrambleBytes(payload);
    return sendRaw(len, 4) && sendRaw(payload.data(), payload.size());
  }
  // The next reply payload, unscrambled; nothing on a close or after the time.
  std::optional<std::vector<uint8_t>> readFrame(int timeoutMs = 3000) {
    uint8_t len[4];
    if (!readAll(len, 4, timeoutMs)) return std::nullopt;
    uint32_t n;
    std::memcpy(&n, len, 4);
    if (n > (1u << 22)) return std::nullopt;
    std::vector<uint8_t> p(n);
    if (!readAll(p.data(), n, timeoutMs)) return std::nullopt;
    unscrambleBytes(p);
    return p;
  }
  // Everything the peer sends until it closes (or the time passes with nothing more).
  std::string readUntilClosed(int timeoutMs) {
    std::string out;
    char buf[65536];
    while (true) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) break;
      const ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
      if (r <= 0) break;
      out.append(buf, size_t(r));
    }
    return out;
  }
  // Up to n bytes, as they come; empty on a close or after the time.
  std::string readUntilAtMost(size_t n, int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return {};
    std::string out(n, '\0');
    const ssize_t r = ::recv(fd_, out.data(), n, 0);
    out.resize(r > 0 ? size_t(r) : 0);
    return out;
  }
  // True when a reply (or a close) is waiting to be read now.
  bool readable() {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }
  // True when the peer closed the connection within the time.
  bool closedWithin(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char c;
    return ::recv(fd_, &c, 1, 0) <= 0;
  }

 private:
  bool readAll(uint8_t* at, size_t n, int timeoutMs) {
    size_t got = 0;
    while (got < n) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      const ssize_t r = ::recv(fd_, at + got, n - got, 0);
      if (r <= 0) return false;
      got += size_t(r);
    }
    return true;
  }
  int fd_ = -1;
};

// Ranking request bodies, built field by field.
class Body {
 public:
  Body& i32(int32_t v) { for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(uint32_t(v) >> (8 * b))); return *this; }
  Body& text(const std::string& t, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes.push_back(i < t.size() && i + 1 < size ? uint8_t(t[i]) : 0);
    return *this;
  }
  Body& byte(uint8_t b) { bytes.push_back(b); return *this; }
  Body& prefix(int32_t game, const std::string& device, int32_t user) { return i32(game).text(device, 48).i32(user); }
  std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> request(uint32_t command, const std::vector<uint8_t>& body, uint16_t direction = 1) {
  std::vector<uint8_t> p(12);
  p[1] = 1;
  p[2] = uint8_t(direction);
  p[3] = uint8_t(direction >> 8);
  std::memcpy(&p[4], &command, 4);
  const uint32_t n = uint32_t(body.size());
  std::memcpy(&p[8], &n, 4);
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

inline int32_t i32At(const std::vector<uint8_t>& p, size_t at) {
  int32_t v;
  std::memcpy(&v, &p[at], 4);
  return v;
}

}  // namespace testsvc
