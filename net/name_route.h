#pragma once
// The one place where the TCP services (ranking, named parameters, server clock) turn a host name
// into an address, through the route the "name_resolver" setting names: the system resolver (the
// default), the own DNS route (net/dns_query.h) or the system resolver raced by the HTTP look-up
// (net/http_resolver.h). A dotted address is itself on every route.
#include <string>

#include "net/swl_address.h"

bool SWL_ResolveHost(const std::string& host, int port, SWL_SockAddr* out);
