// The web page's HTTP: none yet, so every online feature finds its host method missing and
// the games play offline, as they do on a desktop without a network.
#include "platform/desktop/curl_http_transport.h"

namespace platform::desktop {

void registerCurlHttpTransport() {}
bool registerCurlHttpMethod(const std::string&) { return false; }
const std::vector<std::string>& curlHttpMethods() {
  static const std::vector<std::string> none;
  return none;
}
void abortCurlHttpTransfers() {}
int curlHttpOpenConnections() { return 0; }

}  // namespace platform::desktop
