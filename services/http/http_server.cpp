/*
 * Serves GET and HEAD over HTTP/1.x on an Asio loop, answering with text or a file that the route
 * callback picks. An accepted socket becomes a Connection that collects bytes in in_ until a head
 * is whole, parses it, calls the route and writes the answer from out_, then starts on the next
 * head or closes. Files go out by a chain of nextChunk calls, each started when the previous write
 * is done, so the buffers and file state serve one request at a time. Shared is held by the
 * server, the accept callback and the connections alike, so open connections can outlive the
 * server.
 */
#include "services/http/http_server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

namespace httpsvc {

struct HttpServer::Shared : svcnet::SessionHost {
  Shared(HttpLimits l, HttpRoute r, HttpObserver o, HttpUpgrade u)
      : SessionHost(l.maxConnections, l.maxPerAddress, l.idleTimeout, l.connectionDeadline, l.log, counters),
        limits(l), route(std::move(r)), observe(std::move(o)), upgrade(std::move(u)) {}
  const HttpLimits limits;
  const HttpRoute route;
  const HttpObserver observe;
  const HttpUpgrade upgrade;
  HttpCounters counters;
};

const char* statusText(int status) {
  switch (status) {
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Content Too Large";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

namespace {

constexpr size_t kChunk = 64 * 1024;

class Connection : public svcnet::Session<Connection> {
 public:
  Connection(asio::ip::tcp::socket socket, std::string address, std::shared_ptr<HttpServer::Shared> shared)
      : Session(std::move(socket), std::move(address), shared, "port=http"), shared_(std::move(shared)) {}
  // Covers a connection that ends in mid-file; fd_ is -1 when no file is open.
  ~Connection() {
    if (fd_ >= 0) ::close(fd_);
  }

  void start() {
    startDeadline();
    readHead();
  }

 private:
  const HttpLimits& limits() const { return shared_->limits; }

  // The head must be whole within its time-out from its first byte, however the bytes are paced.
  void armHead() {
    headStarted_ = true;
    armStage(limits().headTimeout, shared_->counters.closedHeadTimeout, "head-timeout",
             "request head not whole in time: closed");
  }

  // Runs at the start, after each read and after each kept-alive answer. in_ may already hold the
  // whole next request, in which case it is processed without another read.
  void readHead() {
    // Blank lines before a request are allowed and skipped, but they are timed as part of its
    // head: a stream of them alone is cut off like any slow head.
    if (!in_.empty() && !headStarted_) armHead();
    // find_first_not_of gives npos when only line ends are there; min turns that into the full
    // size, so all of them are dropped.
    if (const size_t lead = std::min(in_.find_first_not_of("\r\n"), in_.size()); lead > 0) {
      in_.erase(0, lead);
      scanned_ = 0;
    }
    // Only the bytes new since the last look (and the three before them) can end the head.
    const size_t from = scanned_ > 3 ? scanned_ - 3 : 0;
    size_t end = in_.find("\r\n\r\n", from);
    size_t skip = 4;
    // Bare line feeds end a head too. The earlier end wins, so a blank line in the bytes behind
    // the head is not taken for its end.
    if (const size_t lf = in_.find("\n\n", from); lf != std::string::npos && (end == std::string::npos || lf < end)) {
      end = lf;
      skip = 2;
    }
    if (end != std::string::npos) {
      scanned_ = 0;
      if (end > limits().maxHeadBytes) return refuse(431);
      return process(end, skip);
    }
    scanned_ = in_.size();
    // Checked before each read, so in_ passes the limit by at most one chunk_ of 4096 bytes.
    if (in_.size() > limits().maxHeadBytes) return refuse(431);
    readSome(asio::buffer(chunk_), [](Connection& c, size_t n) {
      c.in_.append(reinterpret_cast<const char*>(c.chunk_.data()), n);
      c.readHead();
    });
  }

  // end is the head's length and skip that of the line ends behind it. Erasing both leaves in_ at
  // the next request or, for an upgrade, at the first bytes of the new protocol.
  void process(size_t end, size_t skip) {
    stopStage();
    headStarted_ = false;
    HeadLimits hl;
    hl.maxHeaders = limits().maxHeaders;
    const auto parsed = parseRequestHead(std::string_view(in_).substr(0, end), hl);
    in_.erase(0, end + skip);
    if (!parsed.request) return refuse(parsed.refusal);
    const HttpRequest& rq = *parsed.request;
    if (rq.method != "GET" && rq.method != "HEAD") return refuse(405);
    // Two lengths could be read two ways (by a proxy in front, by us): such a head has no meaning.
    int lengths = 0;
    for (const auto& [name, value] : rq.headers) {
      if (name != "content-length") continue;
      if (++lengths > 1) return refuse(400);
      // No body is read here. Bytes of one left in in_ would be taken for the next request, so
      // only a length of exactly "0" passes.
      if (value != "0") return refuse(413);
    }
    if (rq.header("transfer-encoding")) return refuse(413);
    ++shared_->counters.requests;
    if (rq.header("upgrade") && shared_->upgrade && rq.method == "GET") {
      // Empty after the call means the route took the socket; a value is the answer to send
      // instead.
      std::optional<HttpAnswer> refused;
      // The switch answers the client at once; a refusal goes out as the connection's last answer.
      givePlaceBack();
      try {
        refused = shared_->upgrade(rq, socket(), address(), std::move(in_));
      } catch (const std::exception& e) {
        note("http-error", std::string("upgrade failed: ") + e.what());
        refused = HttpAnswer{500, "text/plain; charset=utf-8", "internal error\n", std::nullopt};
      }
      in_.clear();
      if (shared_->observe) shared_->observe(address(), &rq, refused ? refused->status : 101, 0);
      if (!refused) return release();  // the socket is the route's now
      keepAlive_ = false;
      head_only_ = false;
      return sendText(refused->status, refused->contentType, std::move(refused->body), "");
    }
    head_only_ = rq.method == "HEAD";
    // With a maximum of 100, the hundredth request makes served_ 100 and gets Connection: close.
    // This is set before the head is built, as headOf reads keepAlive_.
    keepAlive_ = rq.keepAlive() && ++served_ < limits().maxRequestsPerConnection && !draining();
    const auto t0 = std::chrono::steady_clock::now();
    HttpAnswer answer;
    try {
      answer = shared_->route(rq);
    } catch (const std::exception& e) {
      // A route that fails answers 500; it never takes the loop, and every other client, with it.
      note("http-error", std::string("route failed: ") + e.what());
      answer = HttpAnswer{500, "text/plain; charset=utf-8", "internal error\n", std::nullopt};
    }
    if (shared_->observe)
      shared_->observe(address(), &rq, answer.status,
                       std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (answer.file) return sendFile(answer, rq);
    sendText(answer.status, answer.contentType, std::move(answer.body), answer.headers);
  }

  void refuse(int status) {
    ++shared_->counters.refused;
    note("http-refused", std::to_string(status) + " " + statusText(status));
    if (shared_->observe) shared_->observe(address(), nullptr, status, 0);
    // After a refused head it is not certain where a next request would start, so the connection
    // ends with this answer.
    keepAlive_ = false;
    head_only_ = false;
    std::string extra = status == 405 ? "Allow: GET, HEAD\r\n" : "";
    sendText(status, "text/plain; charset=utf-8", std::string(statusText(status)) + "\n", extra);
  }

  // extra holds complete lines, each ended by CRLF, or nothing; the blank line that ends the head
  // is added here.
  std::string headOf(int status, const std::string& type, uint64_t length, const std::string& extra) const {
    std::string h = "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) + "\r\n";
    h += "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(length) + "\r\n";
    h += extra;
    h += keepAlive_ ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return h;
  }

  void sendText(int status, const std::string& type, std::string body, const std::string& extra) {
    out_ = headOf(status, type, body.size(), extra);
    if (!head_only_) out_ += body;
    send([](Connection& c) { c.finished(); });
  }

  // The type is checked on the open descriptor, so it holds for the very file that will be read
  // even if the path is replaced meanwhile. The caller owns the returned descriptor; -1 leaves
  // none open.
  static int openRegular(const std::filesystem::path& path, struct stat* st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, st) == 0 && S_ISREG(st->st_mode)) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
  }

  static bool notOlder(const struct stat& a, const struct stat& b) {
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                : a.st_mtim.tv_nsec >= b.st_mtim.tv_nsec;
  }

  // Picks among the compressed form, a part and the whole file, builds the head into out_ and
  // leaves fd_, offset_ and left_ for nextChunk to work through.
  void sendFile(const HttpAnswer& answer, const HttpRequest& rq) {
    struct stat st {};
    fd_ = openRegular(*answer.file, &st);
    if (fd_ < 0) return sendText(404, "text/plain; charset=utf-8", "not found\n", "");
    const std::string* range = rq.header("range");
    std::string extra = answer.headers;
    if (answer.gzipFile) {
      // Both forms answer this path, so a cache must key them by what the client accepts.
      extra += "Vary: Accept-Encoding\r\n";
      struct stat zst {};
      // A Range header rules the compressed form out, since its offsets count bytes of the plain
      // file.
      const int zfd = !range && acceptsGzip(rq.header("accept-encoding")) ? openRegular(*answer.gzipFile, &zst) : -1;
      // A compressed form older than its file was made from an earlier file: the file goes as it is.
      if (zfd >= 0 && notOlder(zst, st)) {
        ::close(fd_);
        fd_ = zfd;
        offset_ = 0;
        left_ = head_only_ ? 0 : uint64_t(zst.st_size);
        out_ = headOf(200, answer.contentType, uint64_t(zst.st_size), extra + "Content-Encoding: gzip\r\n");
        return send([](Connection& c) { c.nextChunk(); });
      }
      if (zfd >= 0) ::close(zfd);
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    const ByteRange r = parseRange(range, size);
    if (r.kind == ByteRange::kUnsatisfiable) {
      ::close(fd_);
      // Without this the destructor would close the same number again, which might by then name
      // another open file.
      fd_ = -1;
      return sendText(416, "text/plain; charset=utf-8", "range not satisfiable\n",
                      extra + "Content-Range: bytes */" + std::to_string(size) + "\r\n");
    }
    if (r.kind == ByteRange::kPart) {
      offset_ = r.first;
      // Both ends are inclusive: bytes=0-49 of a 200-byte file gives 50 bytes and Content-Range
      // 0-49/200.
      left_ = r.last - r.first + 1;
      out_ = headOf(206, answer.contentType, left_,
                    extra + "Accept-Ranges: bytes\r\nContent-Range: bytes " + std::to_string(r.first) + "-" +
                        std::to_string(r.last) + "/" + std::to_string(size) + "\r\n");
    } else {
      offset_ = 0;
      left_ = size;
      out_ = headOf(200, answer.contentType, size, extra + "Accept-Ranges: bytes\r\n");
    }
    // Done after headOf, so a HEAD answer states the true length and nextChunk goes straight to
    // its end.
    if (head_only_) left_ = 0;
    send([](Connection& c) { c.nextChunk(); });
  }

  // The file goes out one chunk at a time: memory stays one chunk, however large the file.
  void nextChunk() {
    if (left_ == 0) {
      ::close(fd_);
      fd_ = -1;
      return finished();
    }
    // A file of 150000 bytes goes out as 65536, 65536 and 18928.
    const size_t want = left_ < kChunk ? size_t(left_) : kChunk;
    out_.resize(want);
    const ssize_t got = ::pread(fd_, out_.data(), want, off_t(offset_));
    if (got <= 0) return close();  // the file shrank under us: the length sent can no longer be kept
    // pread may return fewer bytes than asked; out_ is cut to them so no filler is sent, and the
    // next round goes on from offset_.
    out_.resize(size_t(got));
    offset_ += uint64_t(got);
    left_ -= uint64_t(got);
    send([](Connection& c) { c.nextChunk(); });
  }

  template <typename Then>
  void send(Then then) {
    // asio::buffer only points into out_, so out_ must not change until then runs.
    write(asio::buffer(out_), std::move(then));
  }

  void finished() {
    if (!keepAlive_) return closeAfterSending();
    readHead();
  }

  const std::shared_ptr<HttpServer::Shared> shared_;
  bool headStarted_ = false;
  bool keepAlive_ = false;
  bool head_only_ = false;
  int served_ = 0;
  std::string in_;
  size_t scanned_ = 0;  // bytes of in_ already searched for the head's end
  std::array<uint8_t, 4096> chunk_;
  std::string out_;
  int fd_ = -1;
  uint64_t offset_ = 0;
  uint64_t left_ = 0;
};

}  // namespace

HttpServer::HttpServer(asio::io_context& io, HttpLimits limits, HttpRoute route, HttpObserver observe,
                       HttpUpgrade upgrade)
    : io_(io), shared_(std::make_shared<Shared>(limits, std::move(route), std::move(observe), std::move(upgrade))) {}

HttpServer::~HttpServer() { stop(); }

uint16_t HttpServer::listen(const std::string& address, uint16_t port, std::string* error) {
  listener_ = svcnet::Listener::open(io_, address, port, shared_->limits.acceptBackoff, error);
  if (!listener_) return 0;
  // The callback holds shared_ and not this, so it does not depend on the server object's life. A
  // Connection is built only once admit agrees.
  listener_->start([shared = shared_](asio::ip::tcp::socket socket, const std::string& address) {
    if (shared->admit(socket, address, "port=http")) std::make_shared<Connection>(std::move(socket), address, shared)->start();
  });
  return listener_->port();
}

void HttpServer::stop() {
  // Besides ending accepts, this makes process answer further requests on open connections with
  // Connection: close.
  shared_->draining.store(true);
  if (listener_) listener_->stop();
}

int HttpServer::activeConnections() const { return shared_->gate.active(); }
const HttpCounters& HttpServer::counters() const { return shared_->counters; }
const svcnet::ConnectionGate& HttpServer::gate() const { return shared_->gate; }
uint64_t HttpServer::acceptFailures() const { return listener_ ? listener_->failures() : 0; }

}  // namespace httpsvc
