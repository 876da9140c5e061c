#pragma once
// The HTTP side of tessera-server: the files of "<data-dir>/content/" at "/" (ad lists and
// pictures, level packs: whatever an operator or a pack builder puts there) and the dynamic
// answers of online_answers.h. services/HTTP.md writes down every path.
//
// It runs on the service's own event loop (http_server.h), beside the framed services.
#include <asio.hpp>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "services/http/http_server.h"

namespace httpsvc {

class HttpService {
 public:
  HttpService(asio::io_context& io, std::filesystem::path dataDir, HttpLimits limits = {}, HttpObserver observe = {});
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  // An answer of the service itself at an exact path, before the content files (the operator's
  // metrics and health). Call before start().
  void addRoute(const std::string& path, HttpRoute route);
  // Where requests that ask to switch protocols go (none: they are answered as any other).
  // Call before start().
  void setUpgrade(HttpUpgrade upgrade) { upgrade_ = std::move(upgrade); }
  // Serves the web page's folder too: its files answer before the content files, with the
  // headers that make the page cross-origin isolated (its worker threads need that).
  void setWebRoot(std::filesystem::path folder) { webRoot_ = std::move(folder); }
  // Binds (port 0: a free port) and starts serving; the port bound, or 0 with *error set.
  uint16_t start(const std::string& bind, int port, std::string* error);
  void stop();
  const HttpServer& server() const { return server_; }

 private:
  HttpAnswer answer(const HttpRequest& rq);

  std::filesystem::path dataDir_;
  std::map<std::string, HttpRoute> routes_;
  HttpUpgrade upgrade_;
  std::filesystem::path webRoot_;
  HttpServer server_;
};

}  // namespace httpsvc
