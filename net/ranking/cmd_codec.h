#pragma once
// Request payloads of the ranking commands and the checks and decoding of their replies: pure
// functions over bytes, so every reply a hostile server could send is tested and fuzzed here.
//
// Every decoder first checks the reply header: the direction is a reply's, the command is the
// request's, and the bytes received cover the header and the body it announces. A one-byte body
// is the server's error code. A body of any other size that does not fit the command's element
// size, or whose counts do not match the bytes received, gives kErrNet.
#include <cstdint>
#include <span>
#include <vector>

#include "net/frame/kvl_commands.h"
#include "net/ranking/cmd_types.h"

namespace kvlrank {

// The command codes, as the protocol's shared list names them.
using kvlframe::Command;

inline constexpr size_t kRankRecordSize = 44;

std::vector<uint8_t> encodeCreateUser(const SUserCreateParam& p);
std::vector<uint8_t> encodeModifyUserName(const SUserInfo& p);
std::vector<uint8_t> encodeSetMissionPoints(const SPointSetParam& p);
std::vector<uint8_t> encodeSearchRankOnce(const SRankParam& p);
std::vector<uint8_t> encodeSearchUserRank(const SPointSearchRankParam& p);
std::vector<uint8_t> encodeSearchMultiPoints(const SPointSearchNtoMParam& p);
std::vector<uint8_t> encodeSearchNearBy(const SPointSearchNearByParam& p);
std::vector<uint8_t> encodeGift(uint32_t command, const SGiftParam& p);
std::vector<uint8_t> encodeChaptRequest(const SChaptReqParam& p);
std::vector<uint8_t> encodeChaptURL(const SChaptURLParam& p);
std::vector<uint8_t> encodeSearchMyPostion(const SPointSearchMyPostion& p);
// With a device id, the game id and device id follow the command's own fields.
std::vector<uint8_t> encodeFixReferee(const SFixReferee& p);
std::vector<uint8_t> encodeSearchReferee(const SSearchReferee& p);
std::vector<uint8_t> encodeRaw(uint32_t command, std::span<const uint8_t> data);

// The body of a checked reply, or kErrNet.
int checkReply(std::span<const uint8_t> reply, uint32_t command, std::span<const uint8_t>* body);

// The new user id, 0 on any failure.
int32_t decodeCreateUser(std::span<const uint8_t> reply);
// A command whose reply is only an error code.
int decodeCode(std::span<const uint8_t> reply, uint32_t command);
// One code per entry sent (codes is filled when the reply decodes); the first non-zero code, or 0.
int decodeSetMissionPoints(std::span<const uint8_t> reply, size_t entriesSent, std::vector<uint8_t>* codes);
int decodeSearchRankOnce(std::span<const uint8_t> reply, SRankResult* out);
// Appends one result per key sent.
int decodeSearchUserRank(std::span<const uint8_t> reply, size_t keysSent, std::vector<SPointSearchRankResult>* out);
// Appends the rank records of the reply (commands 5, 6 and 12).
int decodeRankRecords(std::span<const uint8_t> reply, uint32_t command, std::vector<SRankRecord>* out);
int decodeGiftRequest(std::span<const uint8_t> reply, SGiftReply* out);
int decodeChaptRequest(std::span<const uint8_t> reply, std::vector<int32_t>* versions);
int decodeChaptURL(std::span<const uint8_t> reply, SChaptURLResult* out);
// Referee commands: a 4-byte result.
int decodeInt32Result(std::span<const uint8_t> reply, uint32_t command, int32_t* out);

}  // namespace kvlrank
