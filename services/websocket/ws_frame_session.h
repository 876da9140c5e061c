#pragma once
// The framed ports over WebSocket, for a client that has no raw TCP (a web page): a GET of
// "/frames/<port name>" on the HTTP port that asks to upgrade becomes a WebSocket whose binary
// messages carry the very bytes a TCP connection to that port carries (length-prefixed scrambled
// frames, however the client cuts them into messages). Each reply goes back as one binary
// message. The same bounds hold as on TCP: the port's largest request, the connection gate, the
// idle time and the deadline; a WebSocket frame longer than the largest request with its prefix,
// an unmasked or text frame, or a bad length prefix closes the connection.
#include <asio.hpp>
#include <optional>
#include <string>

#include "services/frame_server.h"
#include "services/http/http_request.h"
#include "services/http/http_server.h"

namespace framesvc {

// The HTTP side's upgrade route (httpsvc::HttpUpgrade) onto the frame server's ports.
std::optional<httpsvc::HttpAnswer> takeWebSocket(FrameServer& server, const httpsvc::HttpRequest& rq,
                                                 asio::ip::tcp::socket& socket, const std::string& peer,
                                                 std::string early);

}  // namespace framesvc
