#include "net/name_route.h"

#include "net/dns_query.h"
#include "net/http_resolver.h"
#include "platform/settings.h"

bool SWL_ResolveHost(const std::string& host, int port, SWL_SockAddr* out) {
  if (out == nullptr || host.empty()) return false;
  uint32_t dotted = 0;
  if (SWL_inet_aton(host.c_str(), &dotted)) {
    *out = SWL_SockAddr::ipv4(dotted, port);
    return true;
  }
  const std::string& route = platform::settings().nameResolver;
  uint32_t found = 0;
  if (route == "dns")
    found = SWL_Gethostbyname2(host);
  else if (route == "http")
    found = SWL_Gethostbyname4(host);
  else
    return GetAvalidIpAddr(host, port, out);
  if (found == 0) return false;
  *out = SWL_SockAddr::ipv4(found, port);
  return true;
}
