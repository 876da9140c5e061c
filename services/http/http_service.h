#pragma once
// The HTTP side of tessera-server: the files of "<data-dir>/content/" at "/" (ad lists and
// pictures, level packs: whatever an operator or a pack builder puts there) and the dynamic
// answers of online_answers.h. services/HTTP.md writes down every path.
//
// It runs an embedded HTTP server (cpp-httplib) on threads of its own beside the event loop of
// the framed services.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace httpsvc {

class HttpService {
 public:
  explicit HttpService(std::filesystem::path dataDir);
  ~HttpService();
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  // Binds (port 0: a free port) and starts serving; the port bound, or 0 with *error set.
  uint16_t start(const std::string& bind, int port, std::string* error);
  void stop();

 private:
  void routes();

  std::filesystem::path dataDir_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> stopped_{false};
};

}  // namespace httpsvc
