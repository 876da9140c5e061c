#include "net/ranking/cmd_codec.h"

#include "net/frame/kvl_frame.h"

namespace kvlrank {
namespace {

using kvlframe::getI32;
using kvlframe::putI32;

// Collects the body in b, field after field with no padding between them. The append methods
// return the writer itself, so the order of a chain is the order of the bytes.
class Writer {
 public:
  Writer& i32(int32_t v) {
    // The old size is kept as an index because resize may move the buffer, which would leave an
    // earlier pointer dangling.
    const size_t at = b.size();
    b.resize(at + 4);
    putI32(&b[at], v);
    return *this;
  }
  Writer& text(const std::string& t, size_t size) {
    const size_t at = b.size();
    b.resize(at + size);
    // The field takes its full size however short the text is. Text that does not fit is cut to
    // leave a final NUL, and text with a NUL inside ends there.
    kvlframe::putText(&b[at], size, t.c_str());
    return *this;
  }
  Writer& bytes(std::span<const uint8_t> d) {
    b.insert(b.end(), d.begin(), d.end());
    return *this;
  }
  // The block that opens many requests: game id, device id and user id, 8 bytes plus kDeviceIdSize
  // in total.
  Writer& prefix(const SClientId& id) { return i32(id.gameId).text(id.deviceId, kDeviceIdSize).i32(id.userId); }
  std::vector<uint8_t> payload(uint32_t command) const {
    return kvlframe::commandPayload(command, kvlframe::kDirectionRequest, b);
  }
  std::vector<uint8_t> b;
};

// The server's one-byte error code; kErrNet for a one-byte "0", which answers nothing.
int serverCode(std::span<const uint8_t> body) { return body[0] == 0 ? int(kErrNet) : int(body[0]); }

}  // namespace

std::vector<uint8_t> encodeCreateUser(const SUserCreateParam& p) {
  return Writer().i32(p.gameId).text(p.deviceId, kDeviceIdSize).payload(kvlframe::kCreateUser);
}
std::vector<uint8_t> encodeModifyUserName(const SUserInfo& p) {
  return Writer().prefix(p.id).text(p.name, kNameSize).payload(kvlframe::kModifyUserName);
}
std::vector<uint8_t> encodeSetMissionPoints(const SPointSetParam& p) {
  Writer w;
  w.prefix(p.id);
  for (const auto& e : p.entries) {
    const uint8_t tail[4] = {static_cast<uint8_t>(e.pref), 0, 0, 0};
    w.i32(e.value).text(e.key, kRankKeySize).bytes(tail);
  }
  return w.payload(kvlframe::kSetMissionPoints);
}
std::vector<uint8_t> encodeSearchRankOnce(const SRankParam& p) {
  return Writer().prefix(p.id).i32(p.value).text(p.key, kRankKeySize).payload(kvlframe::kSearchRankOnce);
}
std::vector<uint8_t> encodeSearchUserRank(const SPointSearchRankParam& p) {
  Writer w;
  w.prefix(p.id);
  for (const auto& k : p.keys) w.text(k, kRankKeySize);
  return w.payload(kvlframe::kSearchUserRank);
}
std::vector<uint8_t> encodeSearchMultiPoints(const SPointSearchNtoMParam& p) {
  return Writer().prefix(p.id).i32(p.first).i32(p.count).text(p.key, kRankKeySize).payload(kvlframe::kSearchMultiPoints);
}
std::vector<uint8_t> encodeSearchNearBy(const SPointSearchNearByParam& p) {
  return Writer().prefix(p.id).i32(p.count).text(p.key, kRankKeySize).payload(kvlframe::kSearchNearBy);
}
std::vector<uint8_t> encodeGift(uint32_t command, const SGiftParam& p) { return Writer().bytes(p.body).payload(command); }
std::vector<uint8_t> encodeChaptRequest(const SChaptReqParam& p) {
  return Writer().i32(p.id).i32(p.version).bytes(p.rest).payload(kvlframe::kChaptRequest);
}
std::vector<uint8_t> encodeChaptURL(const SChaptURLParam& p) {
  return Writer().i32(p.id).i32(p.version).payload(kvlframe::kChaptURL);
}
std::vector<uint8_t> encodeSearchMyPostion(const SPointSearchMyPostion& p) {
  return Writer().prefix(p.id).text(p.key, kLongRankKeySize).payload(kvlframe::kSearchMyPostion);
}
std::vector<uint8_t> encodeFixReferee(const SFixReferee& p) {
  Writer w;
  w.i32(p.userId).text(p.referee, kRefereeSize);
  if (!p.deviceId.empty()) w.i32(p.gameId).text(p.deviceId, kDeviceIdSize);
  return w.payload(kvlframe::kFixReferee);
}
std::vector<uint8_t> encodeSearchReferee(const SSearchReferee& p) {
  Writer w;
  w.i32(p.userId);
  if (!p.deviceId.empty()) w.i32(p.gameId).text(p.deviceId, kDeviceIdSize);
  return w.payload(kvlframe::kSearchReferee);
}
std::vector<uint8_t> encodeRaw(uint32_t command, std::span<const uint8_t> data) {
  return Writer().bytes(data).payload(command);
}

// Accepts a reply only if it has a full header, is marked as a reply and answers the given
// command. On success body is a view into reply, not a copy, so the reply's buffer must outlive
// it; on failure body is left alone.
int checkReply(std::span<const uint8_t> reply, uint32_t command, std::span<const uint8_t>* body) {
  const auto h = kvlframe::readHeader(reply);
  if (!h || h->direction != kvlframe::kDirectionReply || h->command != command) return kErrNet;
  // readHeader has already ensured at least 12 bytes, so the subtraction cannot wrap. A 20-byte
  // reply may announce up to 8 body bytes; if it announces fewer, the extra bytes are left out of
  // body.
  if (h->bodyLength > reply.size() - kvlframe::kHeaderSize) return kErrNet;
  *body = reply.subspan(kvlframe::kHeaderSize, h->bodyLength);
  return kErrOk;
}

// Returns the new id itself and not an error code. A bad reply and an id of zero or less both come
// back as 0.
int32_t decodeCreateUser(std::span<const uint8_t> reply) {
  std::span<const uint8_t> body;
  if (checkReply(reply, kvlframe::kCreateUser, &body) != kErrOk || body.size() != 4) return 0;
  const int32_t id = getI32(body.data());
  return id > 0 ? id : 0;
}

// The byte is returned as it is, so a 0 stays 0 here, while serverCode would turn it into kErrNet.
int decodeCode(std::span<const uint8_t> reply, uint32_t command) {
  std::span<const uint8_t> body;
  if (checkReply(reply, command, &body) != kErrOk || body.size() != 1) return kErrNet;
  return body[0];
}

int decodeSetMissionPoints(std::span<const uint8_t> reply, size_t entriesSent, std::vector<uint8_t>* codes) {
  std::span<const uint8_t> body;
  if (checkReply(reply, kvlframe::kSetMissionPoints, &body) != kErrOk || body.empty()) return kErrNet;
  // The count of entries is compared first because one byte is ambiguous: with one entry sent it
  // is that entry's own code, and 0 then means success.
  if (body.size() != entriesSent) {
    // With several entries sent, one byte is the server's code for the whole request.
    return body.size() == 1 ? serverCode(body) : kErrNet;
  }
  // The codes are stored even if an entry failed, and the first non-zero one is returned: codes 0,
  // 7, 3 return 7 and leave all three in the vector.
  codes->assign(body.begin(), body.end());
  for (uint8_t c : body)
    if (c != 0) return c;
  return kErrOk;
}

int decodeSearchRankOnce(std::span<const uint8_t> reply, SRankResult* out) {
  std::span<const uint8_t> body;
  if (checkReply(reply, kvlframe::kSearchRankOnce, &body) != kErrOk) return kErrNet;
  if (body.size() == 1) return serverCode(body);
  if (body.size() != 12) return kErrNet;
  // The three counts lie back to back at offsets 0, 4 and 8, which accounts for the 12 bytes
  // required above.
  for (int i = 0; i < 3; ++i) out->count[i] = getI32(&body[4 * i]);
  return kErrOk;
}

int decodeSearchUserRank(std::span<const uint8_t> reply, size_t keysSent, std::vector<SPointSearchRankResult>* out) {
  std::span<const uint8_t> body;
  if (checkReply(reply, kvlframe::kSearchUserRank, &body) != kErrOk) return kErrNet;
  if (body.size() == 1) return serverCode(body);
  // Each key sent must have its 16 bytes, four 32-bit numbers, so two keys need a body of exactly
  // 32. Results are appended in key order, and anything already in out stays.
  if (body.size() != keysSent * 16) return kErrNet;
  for (size_t k = 0; k < keysSent; ++k) {
    SPointSearchRankResult r;
    for (int i = 0; i < 4; ++i) r.v[i] = getI32(&body[k * 16 + 4 * i]);
    out->push_back(r);
  }
  return kErrOk;
}

int decodeRankRecords(std::span<const uint8_t> reply, uint32_t command, std::vector<SRankRecord>* out) {
  std::span<const uint8_t> body;
  if (checkReply(reply, command, &body) != kErrOk) return kErrNet;
  if (body.size() == 1) return serverCode(body);
  // An empty body passes this test and means success with no records.
  if (body.size() % kRankRecordSize != 0) return kErrNet;
  for (size_t at = 0; at < body.size(); at += kRankRecordSize) {
    SRankRecord r;
    r.userId = getI32(&body[at]);
    r.value = getI32(&body[at + 4]);
    // The name starts at offset 8 and the rank at 40, which leaves 32 bytes for the name. A change
    // to the field sizes has to be carried into these offsets and into kRankRecordSize.
    r.name = kvlframe::getText(&body[at + 8], kNameSize);
    r.rank = getI32(&body[at + 40]);
    out->push_back(std::move(r));
  }
  return kErrOk;
}

int decodeGiftRequest(std::span<const uint8_t> reply, SGiftReply* out) {
  std::span<const uint8_t> body;
  if (checkReply(reply, kvlframe::kGiftRequest, &body) != kErrOk) return kErrNet;
  if (body.size() == 1) return serverCode(body);
  // A body of 2 to 7 bytes is neither an error code nor a result. From 8 bytes on, the content is
  // copied without being interpreted.
  if (body.size() < 8) return kErrNet;
  out->data.assign(body.begin(), body.end());
  return kErrOk;
}

int decodeChaptRequest(std::span<const uint8_t> reply, std::vector<int32_t>* versions) {
  std::span<const uint8_t> body;
  if (checkReply(reply, kvlframe::kChaptRequest, &body) != kErrOk || body.size() < 4) return kErrNet;
  const int32_t count = getI32(body.data());
  // The announced count must match the bytes present before it drives the loop: a 16-byte body
  // holds 12 bytes after the count, so only 3 is accepted. The remainder test rejects a body that
  // ends in the middle of a number.
  if (count < 0 || size_t(count) != (body.size() - 4) / 4 || (body.size() - 4) % 4 != 0) return kErrNet;
  for (int32_t i = 0; i < count; ++i) versions->push_back(getI32(&body[4 + 4 * size_t(i)]));
  return kErrOk;
}

int decodeChaptURL(std::span<const uint8_t> reply, SChaptURLResult* out) {
  std::span<const uint8_t> body;
  if (checkReply(reply, kvlframe::kChaptURL, &body) != kErrOk) return kErrNet;
  if (body.size() == 1) return serverCode(body);
  if (body.size() < 20) return kErrNet;
  // The sum is 64-bit because three large 32-bit lengths could overflow an int32_t and then pass
  // the size check.
  int64_t total = 0;
  int32_t lengths[3];
  for (int i = 0; i < 3; ++i) {
    lengths[i] = getI32(&body[8 + 4 * i]);
    if (lengths[i] < 0) return kErrNet;
    total += lengths[i];
  }
  // The first 20 bytes are two numbers and three lengths. Lengths 5, 0 and 7 therefore need at
  // least 32 bytes. Nothing is written to out until this has passed.
  if (total > int64_t(body.size() - 20)) return kErrNet;
  out->flag = getI32(&body[0]);
  out->value = getI32(&body[4]);
  size_t at = 20;
  for (int i = 0; i < 3; ++i) {
    // Pointer arithmetic is used because at may equal the body's size when the last texts are
    // empty, and indexing there would be out of range. A text stops at its first NUL, but at still
    // moves by the full announced length.
    out->texts[i] = kvlframe::getText(body.data() + at, size_t(lengths[i]));
    at += size_t(lengths[i]);
  }
  return kErrOk;
}

int decodeInt32Result(std::span<const uint8_t> reply, uint32_t command, int32_t* out) {
  std::span<const uint8_t> body;
  if (checkReply(reply, command, &body) != kErrOk) return kErrNet;
  // Size alone separates the two meanings: one byte is an error code, four bytes are the value,
  // which may be negative.
  if (body.size() == 1) return serverCode(body);
  if (body.size() != 4) return kErrNet;
  *out = getI32(body.data());
  return kErrOk;
}

}  // namespace kvlrank
