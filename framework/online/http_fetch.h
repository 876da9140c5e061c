#pragma once
// One GET over the app's HTTP client (net/http_client.h), reduced to what the online workers
// judge: the status code (0 when the transfer failed) and the body.
#include <string>

namespace ns_common {

struct HttpAnswer {
  int code = 0;
  std::string body;
};

HttpAnswer httpFetch(const std::string& url, const std::string& tag);

}  // namespace ns_common
