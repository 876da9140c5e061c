#pragma once
// The own DNS route: an A query over UDP to one resolver, with bounded waits.
#include <cstdint>
#include <string>
#include <vector>

struct SWL_DnsRoute {
  uint32_t server = 0;            // network order
  int port = 53;
  unsigned int attemptMs = 2000;  // wait for an answer per attempt
  int attempts = 3;

  // The resolver of the settings ("dns_server", "dns_port").
  static SWL_DnsRoute fromSettings();
};

// The IPv4 addresses (network order) of name through route; empty when none. A dotted address is
// answered as itself without any query. An answer counts only when it comes from the resolver's
// address and port and carries the query's id; any other answer ends that attempt and the next is
// sent. A refusal or an answer without address ends the look-up.
std::vector<uint32_t> SWL_DnsQuery(const std::string& name, const SWL_DnsRoute& route);

// The host record of name through the resolver of the settings, and its first address (0: none).
std::vector<uint32_t> SWL_Gethostbyname(const std::string& name);
uint32_t SWL_Gethostbyname2(const std::string& name);
