#pragma once
// The host's HTTP transport (the operations of platform::host::kHttpConnection) done with libcurl,
// shared by the desktop host and the testing host. The table of connections and the operations
// are platform/http_connections.h; this is the back end that performs a GET (a web page builds
// platform/web/fetch_http_transport.cpp under the same names instead).
//
// A connection object is an int handle. "connect" performs the whole GET: it answers 0 once a
// response has been read, 1 when the server could not be reached, fell silent past the read
// time-out (checked about once a second), did not finish within the "http_deadline_ms" setting
// or sent a body above the "http_body_limit" setting. A server that cannot be reached is logged
// as a warning once, and quietly after that, in this run and later ones, until it answers again
// (the mark is the key-value store's "http_unreachable <scheme://host:port>").
// Only http and https URLs are accepted, for the request and for redirects (at most 5). Header
// names and values with line breaks are refused, so a caller's text can never add a header of
// its own.
#include <string>
#include <vector>

namespace platform::desktop {

// Registers every operation of the transport (replacing what was there).
void registerCurlHttpTransport();
// Registers the one operation of that method name; false when the name is not one of them.
bool registerCurlHttpMethod(const std::string& method);
// The method names the transport serves.
const std::vector<std::string>& curlHttpMethods();
// For the app's quit: every running transfer ends within a second (at its next progress call)
// and every later one fails at once, so no worker waits on the network while the process exits.
void abortCurlHttpTransfers();
// Connections made and not released yet (tests check that none is left behind).
int curlHttpOpenConnections();

}  // namespace platform::desktop
