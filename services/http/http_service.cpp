#include "services/http/http_service.h"

#include <httplib.h>

#include <chrono>

#include "services/http/content_files.h"
#include "services/http/online_answers.h"

namespace httpsvc {

namespace {
// A language code is letters, digits and '-' ("en", "zh-TW"); anything else is no language.
std::string cleanLanguage(const std::string& text) {
  if (text.empty() || text.size() > 16) return "";
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return "";
  return text;
}

void send(httplib::Response& res, const TextAnswer& answer) {
  res.status = answer.status;
  if (answer.status == 200) res.set_content(answer.body, answer.contentType.c_str());
  else res.set_content("not found\n", "text/plain");
}
}  // namespace

HttpService::HttpService(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)), server_(std::make_unique<httplib::Server>()) {
  routes();
}

HttpService::~HttpService() { stop(); }

void HttpService::routes() {
  server_->Get("/ShareServer/getShare.do", [this](const httplib::Request& req, httplib::Response& res) {
    send(res, shareConfigAnswer(dataDir_, cleanLanguage(req.get_param_value("lang"))));
  });
  server_->Get("/kvl/getMyArea.do", [this](const httplib::Request&, httplib::Response& res) {
    send(res, regionAnswer(dataDir_));
  });
  server_->Get(R"(/.+)", [this](const httplib::Request& req, httplib::Response& res) {
    const auto file = resolveContentPath(dataDir_ / "content", req.path);
    const auto bytes = file ? readWholeFile(*file) : std::nullopt;
    if (!bytes) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    res.set_content(*bytes, contentTypeFor(*file));
  });
}

uint16_t HttpService::start(const std::string& bind, int port, std::string* error) {
  int bound = port == 0 ? server_->bind_to_any_port(bind.c_str()) : (server_->bind_to_port(bind.c_str(), port) ? port : -1);
  if (bound <= 0) {
    if (error) *error = "cannot listen for HTTP on " + bind + ":" + std::to_string(port);
    return 0;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server that is already running, so start() returns once it is: a stop
  // that follows at once (a signal right after start-up) cannot be missed.
  while (!server_->is_running() && !stopped_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return static_cast<uint16_t>(bound);
}

void HttpService::stop() {
  stopped_.store(true);
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace httpsvc
