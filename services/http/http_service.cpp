/*
 * Turns each HTTP request into one answer. A request is tried against the exact routes, then the
 * two answers made from data files, then the web page's folder and last the content folder; the
 * first match wins, and a request that matches nothing gets the 404 a fresh HttpAnswer starts as.
 * The server calls back into this object through the two lambdas given to it, and these read the
 * routes, web root and upgrade handler without a lock.
 */
#include "services/http/http_service.h"

#include <cctype>

#include "services/http/content_files.h"
#include "services/http/online_answers.h"

namespace httpsvc {

namespace {
// A language code is letters, digits and '-' ("en", "zh-TW"); anything else is no language.
std::string cleanLanguage(const std::string& text) {
  if (text.empty() || text.size() > 16) return "";
  // The cast matters: isalnum is undefined for a negative char, which bytes above 127 become where
  // char is signed.
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return "";
  return text;
}

// The compressed form beside a file ("x.js.gz" for "x.js"), looked up as a path of its own, so
// it too must be a plain regular file inside the folder.
std::optional<std::filesystem::path> gzipSibling(const std::filesystem::path& root, const std::string& path) {
  return resolveContentPath(root, path + ".gz");
}

HttpAnswer fromText(const TextAnswer& text) {
  HttpAnswer a;
  // Any other status gives the default 404 with its "not found" body, since a TextAnswer that
  // failed has an empty one.
  if (text.status != 200) return a;
  a.status = 200;
  a.contentType = text.contentType;
  a.body = text.body;
  return a;
}
}  // namespace

HttpService::HttpService(asio::io_context& io, std::filesystem::path dataDir, HttpLimits limits, HttpObserver observe)
    : dataDir_(std::move(dataDir)),
      server_(io, limits, [this](const HttpRequest& rq) { return answer(rq); }, std::move(observe),
              [this](const HttpRequest& rq, asio::ip::tcp::socket& socket, const std::string& peer,
                     std::string early) -> std::optional<HttpAnswer> {
                // Looked up per request, because setUpgrade() runs after this lambda is made.
                // Returning an answer leaves the socket with the server.
                if (!upgrade_) return answer(rq);
                return upgrade_(rq, socket, peer, std::move(early));
              }) {}

void HttpService::addRoute(const std::string& path, HttpRoute route) { routes_[path] = std::move(route); }

HttpAnswer HttpService::answer(const HttpRequest& rq) {
  if (auto it = routes_.find(rq.path); it != routes_.end()) return it->second(rq);
  if (rq.path == "/ShareServer/getShare.do") return fromText(shareConfigAnswer(dataDir_, cleanLanguage(rq.queryValue("lang"))));
  if (rq.path == "/kvl/getMyArea.do") return fromText(regionAnswer(dataDir_));
  HttpAnswer a;
  if (!webRoot_.empty()) {
    // The "/" mapping holds for the web page's folder alone; the content folder below is asked for
    // the path as it came.
    const std::string path = rq.path == "/" ? "/index.html" : rq.path;
    if (const auto file = resolveContentPath(webRoot_, path)) {
      a.status = 200;
      a.contentType = contentTypeFor(*file);
      a.file = *file;
      a.gzipFile = gzipSibling(webRoot_, path);
      // With no-cache a browser may keep its copy but must check it with the server before each
      // reuse.
      a.headers = "Cross-Origin-Opener-Policy: same-origin\r\nCross-Origin-Embedder-Policy: require-corp\r\n"
                  "Cross-Origin-Resource-Policy: same-origin\r\n"
                  "Cache-Control: no-cache\r\n";
      return a;
    }
  }
  if (const auto file = resolveContentPath(dataDir_ / "content", rq.path)) {
    a.status = 200;
    a.contentType = contentTypeFor(*file);
    a.file = *file;
    a.gzipFile = gzipSibling(dataDir_ / "content", rq.path);
  }
  return a;
}

uint16_t HttpService::start(const std::string& bind, int port, std::string* error) {
  const uint16_t bound = server_.listen(bind, static_cast<uint16_t>(port), error);
  if (!bound && error) *error = "cannot listen for HTTP on " + bind + ":" + std::to_string(port) + ": " + *error;
  return bound;
}

void HttpService::stop() { server_.stop(); }

}  // namespace httpsvc
