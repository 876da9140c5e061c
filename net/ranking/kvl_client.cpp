/*
 * Carries a request and its reply over TCP, each as a 4-byte length followed by a scrambled
 * payload. Construction fixes the limits, starts the deadline, resolves the address and tries to
 * connect; SendAndRecv then reconnects if needed, sends a copy and waits for the answer. A
 * transfer that breaks off ends in disconnect(), because a stream cut inside a frame cannot be
 * realigned. These steps call one another with the lock held, so it has to be recursive.
 */
#include "net/ranking/kvl_client.h"

#include <algorithm>

#include "net/frame/kvl_frame.h"
#include "net/name_route.h"
#include "net/swl_address.h"
#include "net/swl_socket.h"
#include "platform/settings.h"
#include "util/log.h"

namespace kvlrank {
namespace {

constexpr const char* kTag = "NDK_OUTPUT";
constexpr unsigned int kConnectMs = 5000;
constexpr unsigned int kLengthSendMs = 3000;
constexpr unsigned int kMinPayloadMs = 5000;

// The dotted address of a name: itself when dotted, else the first IPv4 answer of the route the
// settings name, else the fallback; none for no name.
std::string resolve(const std::string& name, int port, const std::string& fallback) {
  // No server named, no server asked: the fallback stands in for a name that does not resolve.
  if (name.empty()) return {};
  uint32_t a = 0;
  if (SWL_inet_aton(name.c_str(), &a)) return name;
  SWL_SockAddr found;
  // Only IPv4 is accepted, because the address is kept as dotted text; an IPv6 answer leads to the
  // fallback too.
  if (SWL_ResolveHost(name, port, &found) && found.family == AF_INET) return SWL_inet_ntoa(found.v4.s_addr);
  TLOGW(kTag, "cannot resolve the ranking server; using the fallback address (%s %d)", __FILE__, __LINE__);
  return fallback;
}

}  // namespace

KvlClientLimits KvlClientLimits::fromSettings() {
  const auto& s = platform::settings();
  KvlClientLimits l;
  l.key = s.rankingScrambleKey;
  l.maxReply = s.rankingMaxReply;
  // Raised to at least 1 before the cast, since a negative setting would turn into a huge unsigned
  // deadline.
  l.deadlineMs = static_cast<unsigned int>(std::max(1, s.rankingDeadlineMs));
  l.fallbackAddress = s.rankingFallbackAddress;
  return l;
}

KVLClient::KVLClient(std::string name, int port) : KVLClient(std::move(name), port, KvlClientLimits::fromSettings()) {}

KVLClient::KVLClient(std::string name, int port, KvlClientLimits limits)
    : name_(std::move(name)), port_(port), limits_(std::move(limits)), deadline_(SWL_Deadline::in(limits_.deadlineMs)) {
  address_ = resolve(name_, port_, limits_.fallbackAddress);
  Connect();
}

KVLClient::~KVLClient() { disconnect(); }

void KVLClient::disconnect() {
  std::lock_guard guard(lock_);
  handle_.reset();
  connected_ = false;
}

bool KVLClient::Connect() {
  std::lock_guard guard(lock_);
  if (connected_) return true;
  handle_.reset();
  // The deadline runs from construction and is not renewed, so a reconnect after it has passed
  // fails at once.
  if (address_.empty() || deadline_.passed()) return false;
  // With 3000 ms left the connect gets 3000 rather than the usual 5000.
  const unsigned int ms = static_cast<unsigned int>(std::min<uint64_t>(kConnectMs, deadline_.remainingMs()));
  handle_.reset(SWL_TCP_Connect(SWL_DigitToStringAddr(SWL_inet_addr(address_.c_str()), port_), ms));
  connected_ = handle_ != nullptr;
  return connected_;
}

bool KVLClient::Connected() const {
  std::lock_guard guard(lock_);
  return connected_;
}

bool KVLClient::SendAllData(uint8_t* data, int n) {
  std::lock_guard guard(lock_);
  if (!connected_ || !data || n <= 0) return false;
  kvlframe::scramble(std::span<uint8_t>(data, size_t(n)), limits_.key);
  uint8_t length[4];
  kvlframe::putI32(length, n);
  // Allows 1 ms per 5 bytes but at least 5000: 100000 bytes get 20000 ms, and anything up to 25000
  // bytes gets the minimum.
  const unsigned int payloadMs = std::max(kMinPayloadMs, static_cast<unsigned int>(n / 5));
  if (handle_->SendAll(length, 4, kLengthSendMs, deadline_) != 4 ||
      handle_->SendAll(data, size_t(n), payloadMs, deadline_) != n) {
    disconnect();
    return false;
  }
  return true;
}

int KVLClient::RecvAllData(std::vector<uint8_t>& out, unsigned int timeoutMs) {
  std::lock_guard guard(lock_);
  if (!connected_) return -1;
  uint8_t length[4];
  const int got = handle_->RecvAll(length, 4, timeoutMs, deadline_);
  // Nothing of a frame was read, so the stream is still aligned and the connection is kept. One to
  // three bytes would leave it misaligned, hence the disconnect below.
  if (got == 0) return 0;
  if (got != 4) {
    disconnect();
    return -1;
  }
  const int32_t n = kvlframe::getI32(length);
  if (!kvlframe::lengthAcceptable(n, limits_.maxReply)) {
    TLOGW(kTag, "reply length %d refused (%s %d)", n, __FILE__, __LINE__);
    disconnect();
    return -1;
  }
  out.assign(size_t(n), 0);
  // Replies are allowed 1 ms per 20 bytes, again at least 5000: 200000 bytes get 10000 ms.
  const unsigned int payloadMs = std::max(kMinPayloadMs, static_cast<unsigned int>(n / 20));
  if (handle_->RecvAll(out.data(), size_t(n), payloadMs, deadline_) != n) {
    out.clear();
    disconnect();
    return -1;
  }
  kvlframe::unscramble(out, limits_.key);
  return n;
}

bool KVLClient::SendAndRecv(const void* data, int n, std::vector<uint8_t>& reply) {
  std::lock_guard guard(lock_);
  reply.clear();
  if (!Connect() || !data || n <= 0) return false;
  // SendAllData scrambles in place, so it works on a copy and the caller's bytes stay as they
  // were.
  std::vector<uint8_t> copy(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n);
  if (!SendAllData(copy.data(), n)) return false;
  return RecvAllData(reply, 5000) > 0;
}

}  // namespace kvlrank
