#include "net/dns_query.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "net/dns_message.h"
#include "net/swl_address.h"
#include "net/swl_clock.h"
#include "net/swl_socket.h"
#include "platform/settings.h"
#include "util/log.h"

namespace {
constexpr const char* kTag = "dns";
constexpr size_t kMaxAnswer = 1500;  // one datagram on any usual link; longer answers are cut

class UdpSocket {
 public:
  UdpSocket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
  ~UdpSocket() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Ignored lets the loop try again; Final ends the look-up, as another try would not help.
enum class Attempt { Answered, Ignored, Final };

Attempt oneAttempt(int fd, const std::string& name, const SWL_DnsRoute& route, std::vector<uint32_t>* out) {
  const uint16_t id = KVL_CLIENT_LIB::PUB_Get16BitRandom();
  const std::vector<uint8_t> query = BuildDnsQuery(id, name);
  if (query.empty() || SWL_Aborted()) return Attempt::Final;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(uint16_t(route.port));
  to.sin_addr.s_addr = route.server;
  if (sendto(fd, query.data(), query.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
    SWL_PRINT_ERROR();
    return Attempt::Ignored;
  }
  if (SWL_WaitFd(fd, POLLIN, route.attemptMs) <= 0) return Attempt::Ignored;

  uint8_t answer[kMaxAnswer];
  sockaddr_in from{};
  socklen_t fromLen = sizeof from;
  const ssize_t n = recvfrom(fd, answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
  if (n < 0) return Attempt::Ignored;
  if (from.sin_family != AF_INET || from.sin_addr.s_addr != route.server || from.sin_port != to.sin_port) {
    TLOGW(kTag, "dns recv dest ip error:0x%x!%s,%d", unsigned(ntohl(from.sin_addr.s_addr)), __FILE__, __LINE__);
    return Attempt::Ignored;
  }
  switch (AnalyseDNSData(answer, size_t(n), id, out)) {
    case DnsAnswer::Ok:
      return Attempt::Answered;
    case DnsAnswer::WrongId:
      TLOGW(kTag, "dns answer for another query ignored");
      return Attempt::Ignored;
    case DnsAnswer::Malformed:
      TLOGW(kTag, "%s %d  error  recv dns reply len error ", __FILE__, __LINE__);
      return Attempt::Ignored;
    case DnsAnswer::Refused:
    case DnsAnswer::Failed:
      break;
  }
  return Attempt::Final;
}
}  // namespace

SWL_DnsRoute SWL_DnsRoute::fromSettings() {
  const auto& s = platform::settings();
  SWL_DnsRoute r;
  r.server = SWL_inet_addr(s.dnsServer.c_str());
  // SWL_DnsQuery takes 0 as "no resolver", so an unreadable address is turned into that.
  if (r.server == INADDR_NONE) r.server = 0;
  r.port = s.dnsPort;
  return r;
}

std::vector<uint32_t> SWL_DnsQuery(const std::string& name, const SWL_DnsRoute& route) {
  uint32_t dotted = 0;
  // Comes before the route check, so a dotted address works even without a resolver.
  if (SWL_inet_aton(name.c_str(), &dotted)) return {dotted};
  // The port is later narrowed to 16 bits, where 65536 would become 0.
  if (route.server == 0 || route.port < 1 || route.port > 65535) return {};
  std::vector<uint8_t> labels;
  // Only a check: a name that cannot be encoded ends here, before a socket is opened.
  if (!ParseDomainName(name, &labels)) return {};
  UdpSocket sock;
  if (sock.fd() < 0) {
    SWL_PRINT_ERROR();
    return {};
  }
  for (int i = 0; i < route.attempts; ++i) {
    std::vector<uint32_t> found;
    const Attempt a = oneAttempt(sock.fd(), name, route, &found);
    if (a == Attempt::Answered) {
      TLOGD(kTag, "dns success!!");
      return found;
    }
    if (a == Attempt::Final) break;
  }
  return {};
}

std::vector<uint32_t> SWL_Gethostbyname(const std::string& name) { return SWL_DnsQuery(name, SWL_DnsRoute::fromSettings()); }

uint32_t SWL_Gethostbyname2(const std::string& name) {
  const auto record = SWL_Gethostbyname(name);
  return record.empty() ? 0 : record.front();
}
