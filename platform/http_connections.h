#pragma once
// The host operations of platform::host::kHttpConnection over a table of connections, shared by
// every HTTP back end (libcurl on a desktop, the browser's fetch in a web page). The back end
// does one thing: perform a GET and fill in the response.
//
// A connection object is an int handle. "connect" performs the whole GET: it answers 0 once a
// response has been read, 1 otherwise (the back end's reason is the response message). A server
// that cannot be reached is logged as a warning once, and quietly after that, in this run and
// later ones, until it answers again (the mark is the key-value store's
// "http_unreachable <scheme://host:port>"). Only http and https URLs are accepted. Header names
// and values with line breaks are refused, so a caller's text can never add a header of its own.
#include <string>
#include <utility>
#include <vector>

namespace platform::http {

struct HttpConnection {
  std::string url;
  long readMs = 5000;
  long connectMs = 3000;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value (may be empty)
  std::string method = "GET";
  // The response, once connect has run.
  int code = -1;
  std::string message;
  std::string headerText;
  std::vector<std::pair<std::string, std::string>> fields;  // lower-case name, value
  std::string body;
};

enum class Outcome {
  kAnswered,  // code, headers and body are the server's
  kFailed,    // the server could not be reached or broke a limit: counts for the failure log
  kNotTried,  // nothing was sent (the app quits, or no transfer can be made here)
};

// Performs the GET of c (its url, time-outs and headers); fills in the response, or the message
// on failure. Runs on the caller's thread and may block until the exchange ends.
using Transfer = Outcome (*)(HttpConnection& c);

// Registers every operation over the back end (replacing what was there).
void registerHttpTransport(Transfer transfer);
// Registers the one operation of that method name; false when the name is not one of them.
bool registerHttpMethod(const std::string& method, Transfer transfer);
// The method names the transport serves.
const std::vector<std::string>& httpMethods();
// For the app's quit: every later transfer fails at once; a back end asks transfersAborted()
// while it waits, so no worker waits on the network while the process exits.
void abortHttpTransfers();
bool transfersAborted();
// Connections made and not released yet (tests check that none is left behind).
int openHttpConnections();

// Helpers the back ends share.
std::string lowerAscii(std::string s);
std::string trimSpace(const std::string& s);
// Takes one line of the response head as it arrived (with its line break): a status line starts
// a new response (after a redirect or an interim 100, only the last one is kept), any other line
// with a colon is a field.
void addHeaderLine(HttpConnection& c, const std::string& line);

}  // namespace platform::http
