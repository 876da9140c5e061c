/*
 * Turns each ranking operation into a request and a decoded answer. A command method encodes its
 * parameters, passes them through send() and hands the reply to the decoder for that command; a
 * failed exchange becomes kErrNet, or 0 from CreateUser. send() relies on exchange_, which the
 * constructors set either to a KVLClient round trip or to a function given by the caller. The
 * shared instance is created and deleted under one mutex, and the referee commands may run a
 * second exchange in an older form.
 */
#include "net/ranking/cmd_manager.h"

#include <cstring>
#include <mutex>

#include "net/frame/kvl_frame.h"
#include "net/ranking/cmd_codec.h"
#include "net/ranking/kvl_client.h"
#include "net/swl_socket.h"
#include "util/log.h"

namespace kvlrank {
namespace {

constexpr const char* kTag = "NDK_OUTPUT";

// Guards the pointer below, not the calls made through it: a caller must be done with the manager
// before DestroyInstance deletes it.
std::mutex g_instanceLock;
ICmdManager* g_instance = nullptr;

}  // namespace

ICmdManager* ICmdManager::GetInterfaceInstance(const std::string& server, int port) {
  std::lock_guard guard(g_instanceLock);
  // Server and port count only on the call that creates the manager; later calls get the existing
  // one whatever they pass. The manager stays owned here, so callers must not delete it.
  if (!g_instance && !server.empty()) g_instance = new CCmdManager(server, port);
  return g_instance;
}

void ICmdManager::DestroyInstance() {
  std::lock_guard guard(g_instanceLock);
  delete g_instance;
  g_instance = nullptr;
}

CCmdManager::CCmdManager(std::string server, int port) : countsInit_(true) {
  // Paired with SWL_Quit in the destructor through countsInit_. The other constructor leaves the
  // flag false, so a manager with its own exchange function never touches the library's count.
  SWL_Init();
  // The client lives for one call, so each exchange reads the settings afresh, gets its own
  // deadline and closes its connection on return.
  exchange_ = [server = std::move(server), port](const std::vector<uint8_t>& request, std::vector<uint8_t>& reply) {
    KVLClient client(server, port);
    return client.SendAndRecv(request.data(), int(request.size()), reply);
  };
}

CCmdManager::CCmdManager(Exchange exchange) : exchange_(std::move(exchange)) {}

CCmdManager::~CCmdManager() {
  if (countsInit_) SWL_Quit();
}

bool CCmdManager::send(const std::vector<uint8_t>& request, std::vector<uint8_t>& reply) {
  reply.clear();
  // An empty reply counts as a failed exchange, so every decoder is given at least one byte.
  return exchange_(request, reply) && !reply.empty();
}

int32_t CCmdManager::CreateUser(SUserCreateParam& p) {
  std::vector<uint8_t> reply;
  return send(encodeCreateUser(p), reply) ? decodeCreateUser(reply) : 0;
}

int CCmdManager::ModifyUserName(SUserInfo& p) {
  std::vector<uint8_t> reply;
  return send(encodeModifyUserName(p), reply) ? decodeCode(reply, kvlframe::kModifyUserName) : kErrNet;
}

int CCmdManager::SetMissionPoints(SPointSetParam& p, std::vector<uint8_t>& codes) {
  // Refused before encoding, so an empty list costs no connection. The decoder below gets the
  // number of entries sent, since the reply itself is judged against that request.
  if (p.entries.empty()) return kErrArgument;
  std::vector<uint8_t> reply;
  if (!send(encodeSetMissionPoints(p), reply)) return kErrNet;
  return decodeSetMissionPoints(reply, p.entries.size(), &codes);
}

int CCmdManager::SearchRankOnce(SRankParam& p, SRankResult& out) {
  std::vector<uint8_t> reply;
  return send(encodeSearchRankOnce(p), reply) ? decodeSearchRankOnce(reply, &out) : kErrNet;
}

int CCmdManager::SearchUserRank(SPointSearchRankParam& p, std::vector<SPointSearchRankResult>& out) {
  if (p.keys.empty()) return kErrArgument;
  std::vector<uint8_t> reply;
  return send(encodeSearchUserRank(p), reply) ? decodeSearchUserRank(reply, p.keys.size(), &out) : kErrNet;
}

int CCmdManager::SearchMultiPoints(SPointSearchNtoMParam& p, std::vector<SRankRecord>& out) {
  std::vector<uint8_t> reply;
  return send(encodeSearchMultiPoints(p), reply) ? decodeRankRecords(reply, kvlframe::kSearchMultiPoints, &out) : kErrNet;
}

int CCmdManager::SearchUserNearByPoints(SPointSearchNearByParam& p, std::vector<SRankRecord>& out) {
  // The count must be positive and odd: 5 is sent, while 4, 0 and -1 return kErrArgument without
  // an exchange.
  if (p.count <= 0 || p.count % 2 == 0) return kErrArgument;
  std::vector<uint8_t> reply;
  return send(encodeSearchNearBy(p), reply) ? decodeRankRecords(reply, kvlframe::kSearchNearBy, &out) : kErrNet;
}

int CCmdManager::GiftRequest(SGiftParam& p, SGiftReply& out) {
  std::vector<uint8_t> reply;
  return send(encodeGift(kvlframe::kGiftRequest, p), reply) ? decodeGiftRequest(reply, &out) : kErrNet;
}

int CCmdManager::GiftConfirm(SGiftParam& p) {
  std::vector<uint8_t> reply;
  return send(encodeGift(kvlframe::kGiftConfirm, p), reply) ? decodeCode(reply, kvlframe::kGiftConfirm) : kErrNet;
}

int CCmdManager::ChaptRequest(SChaptReqParam& p, std::vector<int32_t>& versions) {
  std::vector<uint8_t> reply;
  return send(encodeChaptRequest(p), reply) ? decodeChaptRequest(reply, &versions) : kErrNet;
}

int CCmdManager::ChaptURL(SChaptURLParam& p, SChaptURLResult& out) {
  std::vector<uint8_t> reply;
  return send(encodeChaptURL(p), reply) ? decodeChaptURL(reply, &out) : kErrNet;
}

int CCmdManager::SearchMyPostion(const SPointSearchMyPostion& p, std::vector<SRankRecord>& out) {
  std::vector<uint8_t> reply;
  return send(encodeSearchMyPostion(p), reply) ? decodeRankRecords(reply, kvlframe::kSearchMyPostion, &out) : kErrNet;
}

// A service from before the referee commands named the device takes only the older, shorter
// request and answers the longer one with code 2 (malformed): it is asked again the older way.
template <typename Param>
int CCmdManager::referee(const Param& p, uint32_t command, std::vector<uint8_t> (*encode)(const Param&), int32_t* out) {
  std::vector<uint8_t> reply;
  if (!send(encode(p), reply)) return kErrNet;
  const int code = decodeInt32Result(reply, command, out);
  // Only a malformed answer to the longer form leads to a second try. Without a device id the
  // first request already had the older form, and repeating it would change nothing.
  if (code != kErrMalformed || p.deviceId.empty()) return code;
  // The parameters are const, so the device id is cleared in a copy; its absence is what selects
  // the older form.
  Param older = p;
  older.deviceId.clear();
  // This is a full second exchange. Over the network it has a new connection and deadline, so the
  // whole call can last about twice the configured deadline.
  return send(encode(older), reply) ? decodeInt32Result(reply, command, out) : kErrNet;
}

int CCmdManager::FixReferee(const SFixReferee& p, SFixRefereeResult& out) {
  return referee(p, kvlframe::kFixReferee, encodeFixReferee, &out.result);
}

int CCmdManager::SearchReferee(const SSearchReferee& p, SSearchRefereeResult& out) {
  return referee(p, kvlframe::kSearchReferee, encodeSearchReferee, &out.result);
}

int CCmdManager::setCustomData(const void* data, int n, uint32_t command) {
  if (!data || n < 0) return kErrArgument;
  std::vector<uint8_t> reply;
  if (!send(encodeRaw(command, std::span(static_cast<const uint8_t*>(data), size_t(n))), reply)) {
    // The number at the end of each log line tells the stage: 1 no reply, 2 a reply that did not
    // decode, 3 a nonzero code from the server.
    TLOGE(kTag, "\neErrCode_Net= %s %d \n", __FILE__, 1);
    return kErrNet;
  }
  int32_t code = 0;
  // r says whether the reply decoded, while the server's own answer lands in code. A nonzero
  // answer is logged but still returned to the caller.
  const int r = decodeInt32Result(reply, command, &code);
  if (r != kErrOk) {
    TLOGE(kTag, "\neErrCode_Net= %s %d \n", __FILE__, 2);
    return r;
  }
  if (code != 0) TLOGE(kTag, "\neErrCode_Net= %s %d \n", __FILE__, 3);
  return code;
}

int CCmdManager::getCustomData(const void* data, int n, void* buffer, int size, int* got, uint32_t command) {
  if (!data || n < 0 || !buffer || size < 0 || !got) return kErrArgument;
  std::vector<uint8_t> reply;
  if (!send(encodeRaw(command, std::span(static_cast<const uint8_t*>(data), size_t(n))), reply)) return kErrNet;
  std::span<const uint8_t> body;
  // Any outcome other than kErrOk is folded into kErrNet, so the caller cannot tell a refusal from
  // a lost reply.
  if (checkReply(reply, command, &body) != kErrOk) return kErrNet;
  // The body is copied whole or not at all: 12 bytes for a buffer of 8 return kErrArgument, with
  // buffer and *got left untouched.
  if (body.size() > size_t(size)) return kErrArgument;
  // An empty span may hold a null pointer, which memcpy must not be given. The call still
  // succeeds, with *got set to 0.
  if (!body.empty()) std::memcpy(buffer, body.data(), body.size());
  *got = int(body.size());
  return kErrOk;
}

}  // namespace kvlrank
