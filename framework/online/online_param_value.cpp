/*
 * Builds fixed-layout request payloads, sends each through a client made for that one call, and
 * decodes the reply into a string or a clock record. The parameter lookups form a chain: the
 * shorter forms fill in the app's package and the settings' server, then end in
 * GetOnlineParamValue3. Payload building and parsing stay apart from the exchange, so they work
 * without a connection. Multi-byte numbers are read low byte first.
 */
#include "framework/online/online_param_value.h"

#include <cstring>

#include "net/ranking/kvl_client.h"
#include "platform/settings.h"
#include "platform/zorvane_common.h"
#include "util/log.h"

namespace ns_common {

namespace {
constexpr const char* kTag = "online_param";
constexpr size_t kPackageField = 64;   // bytes 4..67
constexpr size_t kNameField = 128;     // bytes 68..195

// Neither reader checks bounds; callers test the reply's size first. Bytes 01 10 give 0x1001.
uint16_t u16At(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
int32_t i32At(const std::vector<uint8_t>& b, size_t at) {
  // Each byte is widened to unsigned before shifting, so a high top byte never shifts into a
  // signed int's sign bit; FF FF FF FF becomes -1.
  return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

bool exchange(const std::string& address, int port, const std::vector<uint8_t>& request,
              std::vector<uint8_t>& reply) {
  kvlrank::KVLClient client(address, port);
  return client.SendAndRecv(request.data(), int(request.size()), reply);
}
}  // namespace

namespace paramwire {

std::vector<uint8_t> parameterRequest(const std::string& package, const std::string& name) {
  // The zero fill supplies the NULs after both texts: at most 63 bytes of package and 127 of name
  // are copied, and longer ones are cut.
  std::vector<uint8_t> p(kRequestSize, 0);
  p[1] = 1;
  p[2] = 1;  // command 1
  // Each text keeps its closing NUL inside its field.
  std::memcpy(&p[4], package.data(), std::min(package.size(), kPackageField - 1));
  std::memcpy(&p[4 + kPackageField], name.data(), std::min(name.size(), kNameField - 1));
  return p;
}

std::optional<std::string> parameterValue(const std::vector<uint8_t>& reply) {
  if (reply.size() < 4 || u16At(reply, 2) != kReplyCommand) return std::nullopt;
  const auto begin = reply.begin() + 4;
  // A reply of just the four header bytes gives an empty string, which counts as found, unlike
  // nullopt.
  return std::string(begin, std::find(begin, reply.end(), uint8_t(0)));
}

std::vector<uint8_t> timeRequest() { return {1, 1, uint8_t(kReplyCommand & 0xff), uint8_t(kReplyCommand >> 8)}; }

std::optional<ServerTimeRecord> timeValue(const std::vector<uint8_t>& reply) {
  // Four header bytes plus nine 4-byte integers: 40 bytes at least, and any extra bytes are
  // ignored.
  if (reply.size() < 4 + 36) return std::nullopt;
  ServerTimeRecord r;
  // The order of this table is the wire order: second is read at offset 4, minute at 8, dst at 36.
  int32_t* fields[] = {&r.second, &r.minute, &r.hour, &r.day, &r.month, &r.year, &r.weekday, &r.yearDay, &r.dst};
  for (size_t i = 0; i < 9; ++i) *fields[i] = i32At(reply, 4 + 4 * i);
  // Month counts from 1 here, unlike tm_mon in the C library, so a month of 0 rejects the whole
  // record.
  if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31 || r.hour < 0 || r.hour > 23) return std::nullopt;
  return r;
}

}  // namespace paramwire

bool GetOnlineParamValue3(const std::string& package, const std::string& name, std::string& out,
                          const std::string& address, int port) {
  if (name.empty()) return false;
  std::vector<uint8_t> reply;
  if (!exchange(address, port, paramwire::parameterRequest(package, name), reply)) {
    TLOGD(kTag, "no answer for parameter %s", name.c_str());
    return false;
  }
  auto value = paramwire::parameterValue(reply);
  if (!value) return false;
  out = std::move(*value);
  return true;
}

bool GetOnlineParamValue2(const std::string& package, const std::string& name, std::string& out) {
  const auto& s = platform::settings();
  return GetOnlineParamValue3(package, name, out, s.paramServer, s.paramPort);
}

bool GetOnlineParamValue(const std::string& name, std::string& out) {
  return GetOnlineParamValue2(zorvane::common::getAppPkgName(), name, out);
}

bool GetOnlineParamValue(const char* name, char* out, int size) {
  if (!name || !out || size < 1) return false;
  std::string value;
  if (!GetOnlineParamValue(std::string(name), value)) return false;
  // One byte is kept for the NUL: with size 5, "hello" is stored as "hell"; with size 1 only the
  // NUL is written.
  const size_t n = std::min(value.size(), size_t(size) - 1);
  std::memcpy(out, value.data(), n);
  out[n] = '\0';
  return true;
}

std::optional<ServerTimeRecord> FetchServerTime(const std::string& address, int port) {
  std::vector<uint8_t> reply;
  if (!exchange(address, port, paramwire::timeRequest(), reply)) return std::nullopt;
  return paramwire::timeValue(reply);
}

}  // namespace ns_common
