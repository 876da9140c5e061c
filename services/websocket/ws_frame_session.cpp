/*
 * Carries the framed request protocol over a WebSocket. takeWebSocket checks the upgrade request,
 * takes a place at the gate and moves the socket into a WsSession, which then keeps itself alive
 * through its pending handlers. From there pump drives everything: it unwraps frames into one byte
 * stream, cuts requests out of it by their length prefix, and runs again once an answer or pong
 * has been sent. One read or write is started at a time, because out_ and chunk_ are reused.
 */
#include "services/websocket/ws_frame_session.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <exception>
#include <memory>
#include <vector>

#include "net/frame/kvl_frame.h"
#include "services/frame_server_shared.h"
#include "services/websocket/ws_frame.h"

namespace framesvc {

namespace {

constexpr std::string_view kPrefix = "/frames/";

// Looks for token in a comma-separated header, ignoring case and surrounding blanks: "keep-alive,
// Upgrade" holds upgrade. token itself must be given in lower case, as only the header is lowered.
// A missing header holds nothing.
bool hasToken(const std::string* header, std::string_view token) {
  if (!header) return false;
  std::string lower = *header;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  size_t from = 0;
  // After the last part, from becomes size + 1, which ends the loop.
  while (from <= lower.size()) {
    size_t end = lower.find(',', from);
    if (end == std::string::npos) end = lower.size();
    std::string_view part(lower.data() + from, end - from);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    if (part == token) return true;
    from = end + 1;
  }
  return false;
}

httpsvc::HttpAnswer refusal(int status, const char* why) {
  return httpsvc::HttpAnswer{status, "text/plain; charset=utf-8", std::string(why) + "\n", std::nullopt};
}

class WsSession : public FrameSession<WsSession> {
 public:
  // The reader's cap is the largest request plus its 4-byte length prefix, so one frame can carry
  // the largest request whole. The early bytes are fed first, to stay ahead of anything read from
  // the socket later.
  WsSession(asio::ip::tcp::socket socket, std::string address, const PortSpec& spec,
            std::shared_ptr<FrameServer::Shared> shared, std::string early)
      : FrameSession(std::move(socket), std::move(address), spec, std::move(shared), "-ws"),
        reader_(uint64_t(maxRequest_) + 4) {
    reader_.feed(std::span(reinterpret_cast<const uint8_t*>(early.data()), early.size()));
  }

  // Needs the session to be owned by a shared_ptr already, since the timers and writes take
  // shared_from_this. Early frames wait in the reader until the handshake has gone out.
  void start(std::string handshake) {
    startDeadline();
    out_.assign(handshake.begin(), handshake.end());
    send([](WsSession& s) { s.pump(); });
  }

 private:
  // The base is handed this type as its parameter and can reach the private members only through
  // this.
  friend FrameSession<WsSession>;

  void bad(const std::string& why) {
    note("bad-frame", why);
    // A close frame with "protocol error" first, as the protocol asks; then the connection goes.
    const uint8_t code[2] = {0x03, 0xEA};
    // The two bytes are the close code, high byte first: 0x03EA is 1002. The connection closes
    // only once the frame is written.
    out_ = wsframe::encode(wsframe::kClose, code);
    send([](WsSession& s) { s.close(); });
  }

  void readMore() {
    readSome(asio::buffer(chunk_), [](WsSession& s, size_t n) {
      s.reader_.feed(std::span(s.chunk_.data(), n));
      s.pump();
    });
  }

  // Takes what arrived, frame by frame, until a request is whole (then answers it) or more
  // bytes are needed.
  void pump() {
    if (closed()) return;
    // The stream is tried before the reader because one frame may carry several requests, and the
    // next may already be there when an answer has been sent.
    while (!requestReady()) {
      auto e = reader_.next();
      switch (e.kind) {
        case wsframe::StreamReader::Event::kNeedMore:
          return readMore();
        case wsframe::StreamReader::Event::kData:
          // With maxRequest_ at 1000 the limit is 4 + 1000 + 4096 = 5100 bytes.
          if (reader_.stream().size() > 4 + size_t(maxRequest_) + chunk_.size())
            return bad("more bytes than one request ahead of its answer");
          break;
        case wsframe::StreamReader::Event::kPong:
          break;
        case wsframe::StreamReader::Event::kPing:
          out_ = wsframe::encode(wsframe::kPong, e.body);
          // Leaves the loop, since going on could overwrite out_ while the pong is being written;
          // pump resumes when it is done.
          return send([](WsSession& s) { s.pump(); });
        case wsframe::StreamReader::Event::kClose:
          out_ = wsframe::encode(wsframe::kClose, {});
          return send([](WsSession& s) { s.close(); });
        case wsframe::StreamReader::Event::kBad:
          return bad(e.why);
      }
    }
  }

  // True when the connection has moved on: a whole request went to its handler, or the stream
  // was refused.
  bool requestReady() {
    std::vector<uint8_t>& stream = reader_.stream();
    if (stream.size() < 4) return false;
    const int32_t n = kvlframe::getI32(stream.data());
    if (!kvlframe::lengthAcceptable(n, maxRequest_)) {
      bad("length prefix " + std::to_string(n) + " outside 1.." + std::to_string(maxRequest_));
      // True although no request was found: it stops pump from reading on while the close frame
      // goes out.
      return true;
    }
    if (stream.size() < 4 + size_t(n)) return false;
    payload_.assign(stream.begin() + 4, stream.begin() + 4 + n);
    // The request leaves the stream before it is handled, so the next one starts at the front.
    // With n = 10 and 20 bytes held, 14 go and 6 stay.
    stream.erase(stream.begin(), stream.begin() + 4 + n);
    kvlframe::unscramble(payload_, key());
    handle();
    return true;
  }

  void answer(std::optional<std::vector<uint8_t>> reply) {
    // No reply means the connection ends without an answer.
    if (closed() || !reply) return close();
    out_ = wsframe::encode(wsframe::kBinary, kvlframe::encode(*reply, key()));
    send([](WsSession& s) {
      // Tested after the write, so a client whose request was handled during draining still gets
      // its answer.
      if (s.draining()) return s.close();
      s.pump();
    });
  }

  template <typename Then>
  void send(Then then) {
    // The write refers to out_ without copying it, so out_ must not change until then runs.
    write(asio::buffer(out_), std::move(then));
  }

  wsframe::StreamReader reader_;  // its stream() is the TCP port's byte stream
  std::array<uint8_t, 4096> chunk_;
  std::vector<uint8_t> out_;
};

}  // namespace

// An answer returned means the socket was not touched and stays with the caller; nullopt means a
// session has taken it over.
std::optional<httpsvc::HttpAnswer> takeWebSocket(FrameServer& server, const httpsvc::HttpRequest& rq,
                                                 asio::ip::tcp::socket& socket, const std::string& peer,
                                                 std::string early) {
  if (rq.path.rfind(kPrefix, 0) != 0) return refusal(404, "not found");
  // /frames/rank asks the server for the port named rank.
  const PortSpec* spec = server.port(rq.path.substr(kPrefix.size()));
  if (!spec) return refusal(404, "not found");
  const std::string* key = rq.header("sec-websocket-key");
  const std::string* version = rq.header("sec-websocket-version");
  if (!hasToken(rq.header("upgrade"), "websocket") || !hasToken(rq.header("connection"), "upgrade") || !key ||
      !wsframe::keyAcceptable(*key) || !version || *version != "13")
    return refusal(400, "bad WebSocket handshake");
  auto shared = server.shared();
  if (shared->draining.load()) return refusal(503, "draining");
  // Comes after the other checks because the session's destructor is what gives the place back; a
  // refusal after this point would keep it taken.
  if (!shared->gate.admit(peer)) {
    if (shared->log) shared->log->note("refused", peer, "port=" + spec->name + "-ws over the connection bound or the address's share");
    return refusal(503, "busy");
  }
  std::string handshake = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n";
  handshake += "Sec-WebSocket-Accept: " + wsframe::acceptKey(*key) + "\r\n";
  // The page's sockets ask for "binary"; it is the only subprotocol there is.
  if (hasToken(rq.header("sec-websocket-protocol"), "binary")) handshake += "Sec-WebSocket-Protocol: binary\r\n";
  // The empty line ends the response head; bytes after it are frames.
  handshake += "\r\n";
  std::make_shared<WsSession>(std::move(socket), peer, *spec, shared, std::move(early))->start(std::move(handshake));
  return std::nullopt;
}

}  // namespace framesvc
