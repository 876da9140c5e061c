#pragma once
// Named parameters of the app from the parameter service, and the server's clock from the time
// service: one framed request and one reply each, over a fresh connection (net/ranking/kvl_client.h).
//
// Any thread; each call makes its own connection. Nothing here throws or touches the screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ns_common {

// The value of the named parameter for this app (the host's package name), from the settings'
// parameter server. True when found; out is left untouched otherwise.
bool GetOnlineParamValue(const std::string& name, std::string& out);
// The same into a caller's buffer: at most size - 1 bytes of the value and a closing NUL.
bool GetOnlineParamValue(const char* name, char* out, int size);
// For another package, resolving the parameter server of the settings.
bool GetOnlineParamValue2(const std::string& package, const std::string& name, std::string& out);
bool GetOnlineParamValue3(const std::string& package, const std::string& name, std::string& out,
                          const std::string& address, int port);

// The server's clock as it sends it: nine signed 32-bit integers.
struct ServerTimeRecord {
  int32_t second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0, weekday = 0, yearDay = 0,
          dst = 0;
};
// One time request to address:port; nothing when the exchange or the reply fails.
std::optional<ServerTimeRecord> FetchServerTime(const std::string& address, int port);

// The wire payloads, for the exchanges above and their tests.
namespace paramwire {
inline constexpr size_t kRequestSize = 196;
inline constexpr uint16_t kReplyCommand = 0x1001;
std::vector<uint8_t> parameterRequest(const std::string& package, const std::string& name);
// The value in a reply: the bytes from offset 4 up to the first NUL or the end of what arrived;
// nothing when the reply is shorter than its header or carries another command.
std::optional<std::string> parameterValue(const std::vector<uint8_t>& reply);
std::vector<uint8_t> timeRequest();
std::optional<ServerTimeRecord> timeValue(const std::vector<uint8_t>& reply);
}  // namespace paramwire

}  // namespace ns_common
