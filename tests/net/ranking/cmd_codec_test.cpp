// Reply checks of the ranking commands, over replies a server could send.
#include "net/ranking/cmd_codec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/frame/kvl_frame.h"

namespace {

using namespace kvlrank;

// Builds a bare payload, the 12-byte header and then the body, with no length prefix or
// scrambling, so the decoders are tested apart from the transport. The direction can be overridden
// to make a reply that is wrong in that one respect.
std::vector<uint8_t> reply(uint32_t command, std::vector<uint8_t> body, uint16_t direction = kvlframe::kDirectionReply) {
  return kvlframe::commandPayload(command, direction, body);
}

// Record i gets user id 100 + i at byte 0, a name at byte 8 and rank i + 1 at byte 40; the rest
// stays zero. A nonzero extra appends bytes that make up no whole record.
std::vector<uint8_t> records(size_t n, size_t extra = 0) {
  std::vector<uint8_t> b(n * kRankRecordSize + extra, 0);
  for (size_t i = 0; i < n; ++i) {
    kvlframe::putI32(&b[i * kRankRecordSize], int32_t(100 + i));
    kvlframe::putText(&b[i * kRankRecordSize + 8], 32, "name");
    kvlframe::putI32(&b[i * kRankRecordSize + 40], int32_t(i + 1));
  }
  return b;
}

TEST(CmdCodec, RequestsCarryTheHeaderAndFixedBodies) {
  // Both texts are longer than their fields on purpose. The 76-byte body is 4 + 48 + 4 + 4 + 16,
  // and a text field keeps its last byte for the terminator, so 60 letters are cut to 47 and the
  // key to 15 characters.
  SRankParam p{{30, std::string(60, 'd'), 7}, 120, "30_3_0_a_very_long_name"};
  const auto payload = encodeSearchRankOnce(p);
  ASSERT_EQ(payload.size(), 12u + 76u);
  const auto h = kvlframe::readHeader(payload);
  EXPECT_EQ(h->direction, kvlframe::kDirectionRequest);
  EXPECT_EQ(h->command, uint32_t(kvlframe::kSearchRankOnce));
  EXPECT_EQ(h->bodyLength, 76u);
  EXPECT_EQ(kvlframe::getText(&payload[12 + 4], 48), std::string(47, 'd'));
  EXPECT_EQ(kvlframe::getI32(&payload[12 + 52]), 7);
  EXPECT_EQ(kvlframe::getI32(&payload[12 + 56]), 120);
  EXPECT_EQ(kvlframe::getText(&payload[12 + 60], 16), "30_3_0_a_very_l");

  // The fixed part takes 56 bytes and each entry 24: a 4-byte number, a 16-byte key, then the flag
  // at byte 20. The flag travels as the character '1' or '0', not as a number.
  SPointSetParam s{{30, "d", 7}, {{5, "k1", '1'}, {6, "k2", '0'}}};
  const auto points = encodeSetMissionPoints(s);
  ASSERT_EQ(points.size(), 12u + 56u + 48u);
  EXPECT_EQ(points[12 + 56 + 20], '1');
  EXPECT_EQ(points[12 + 56 + 24 + 20], '0');
}

TEST(CmdCodec, ReplyHeaderChecks) {
  SRankResult r;
  // Three 32-bit counts make the 12-byte body, so the 9 written at byte 4 must come out as
  // count[1].
  std::vector<uint8_t> counts(12, 0);
  kvlframe::putI32(&counts[4], 9);
  EXPECT_EQ(decodeSearchRankOnce(reply(kvlframe::kSearchRankOnce, counts), &r), kErrOk);
  EXPECT_EQ(r.count[1], 9);
  EXPECT_EQ(decodeSearchRankOnce(reply(kvlframe::kSearchRankOnce, counts, kvlframe::kDirectionRequest), &r), kErrNet)
      << "a request's direction in a reply";
  EXPECT_EQ(decodeSearchRankOnce(reply(kvlframe::kSearchUserRank, counts), &r), kErrNet) << "another command's reply";
  auto cut = reply(kvlframe::kSearchRankOnce, counts);
  cut.pop_back();
  EXPECT_EQ(decodeSearchRankOnce(cut, &r), kErrNet) << "fewer bytes than the header announces";
  // Eleven bytes are one short of a header, so there is no announced length to compare with.
  EXPECT_EQ(decodeSearchRankOnce(std::vector<uint8_t>(11, 0), &r), kErrNet);
  EXPECT_EQ(decodeSearchRankOnce(reply(kvlframe::kSearchRankOnce, {4}), &r), 4) << "one byte is the server's code";
  // Eight bytes are neither the 12-byte result nor a one-byte code, and no partly filled result is
  // accepted.
  EXPECT_EQ(decodeSearchRankOnce(reply(kvlframe::kSearchRankOnce, std::vector<uint8_t>(8, 0)), &r), kErrNet);
}

TEST(CmdCodec, ErrorCodesAndPerEntryCodes) {
  EXPECT_EQ(decodeCode(reply(kvlframe::kModifyUserName, {3}), kvlframe::kModifyUserName), 3);
  EXPECT_EQ(decodeCode(reply(kvlframe::kModifyUserName, {0}), kvlframe::kModifyUserName), 0);
  std::vector<uint8_t> codes;
  EXPECT_EQ(decodeSetMissionPoints(reply(kvlframe::kSetMissionPoints, {0}), 1, &codes), kErrOk)
      << "with one entry sent, a one-byte reply is that entry's code";
  EXPECT_EQ(codes, std::vector<uint8_t>{0});
  // With one code per entry, the call returns the failing entry's code and the list still shows
  // which entry it was.
  EXPECT_EQ(decodeSetMissionPoints(reply(kvlframe::kSetMissionPoints, {0, 3, 0}), 3, &codes), 3);
  EXPECT_EQ(codes, (std::vector<uint8_t>{0, 3, 0}));
  // Fewer codes than entries is accepted only as a single byte, which then speaks for the whole
  // request; two codes for three entries fit neither form.
  EXPECT_EQ(decodeSetMissionPoints(reply(kvlframe::kSetMissionPoints, {2}), 3, &codes), 2);
  EXPECT_EQ(decodeSetMissionPoints(reply(kvlframe::kSetMissionPoints, {0, 0}), 3, &codes), kErrNet);
  EXPECT_EQ(decodeSetMissionPoints(reply(kvlframe::kSetMissionPoints, {}), 1, &codes), kErrNet);
  EXPECT_EQ(decodeCreateUser(reply(kvlframe::kCreateUser, {5, 0, 0, 0})), 5);
  EXPECT_EQ(decodeCreateUser(reply(kvlframe::kCreateUser, {0xff, 0xff, 0xff, 0xff})), 0) << "a negative id is no id";
  // This decoder returns an id, so a one-byte body must not pass for user 5; zero means that no
  // user was created.
  EXPECT_EQ(decodeCreateUser(reply(kvlframe::kCreateUser, {5})), 0);
}

TEST(CmdCodec, RecordListsMustBeWholeRecords) {
  std::vector<SRankRecord> out;
  EXPECT_EQ(decodeRankRecords(reply(kvlframe::kSearchMultiPoints, records(2)), kvlframe::kSearchMultiPoints, &out), kErrOk);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].userId, 101);
  EXPECT_EQ(out[1].rank, 2);
  EXPECT_EQ(out[1].name, "name");
  out.clear();
  // Two trailing bytes spoil the whole list: the two complete records before them are not handed
  // out either.
  EXPECT_EQ(decodeRankRecords(reply(kvlframe::kSearchMultiPoints, records(2, 2)), kvlframe::kSearchMultiPoints, &out), kErrNet);
  EXPECT_TRUE(out.empty()) << "a failed list leaves the caller's list unchanged";
  // An empty body is zero whole records, which is a valid answer and not a network error.
  EXPECT_EQ(decodeRankRecords(reply(kvlframe::kSearchMultiPoints, {}), kvlframe::kSearchMultiPoints, &out), kErrOk);
  EXPECT_TRUE(out.empty());

  std::vector<SPointSearchRankResult> ranks;
  EXPECT_EQ(decodeSearchUserRank(reply(kvlframe::kSearchUserRank, std::vector<uint8_t>(32, 1)), 2, &ranks), kErrOk);
  EXPECT_EQ(ranks.size(), 2u);
  // Each key asked for takes 16 bytes. One well-formed result for two keys is refused, because the
  // caller matches results to keys by position.
  EXPECT_EQ(decodeSearchUserRank(reply(kvlframe::kSearchUserRank, std::vector<uint8_t>(16, 1)), 2, &ranks), kErrNet);
}

TEST(CmdCodec, CountsInsideRepliesAreCheckedAgainstTheBytes) {
  std::vector<int32_t> versions;
  // Twelve bytes hold the count and exactly two versions. A count of 1000000 would need about 4
  // MB, so it has to be held against the body size before it is used to read or reserve anything.
  std::vector<uint8_t> b(12, 0);
  kvlframe::putI32(b.data(), 2);
  EXPECT_EQ(decodeChaptRequest(reply(kvlframe::kChaptRequest, b), &versions), kErrOk);
  EXPECT_EQ(versions.size(), 2u);
  kvlframe::putI32(b.data(), 1000000);
  EXPECT_EQ(decodeChaptRequest(reply(kvlframe::kChaptRequest, b), &versions), kErrNet);
  kvlframe::putI32(b.data(), -1);
  EXPECT_EQ(decodeChaptRequest(reply(kvlframe::kChaptRequest, b), &versions), kErrNet);

  // The text lengths stand at bytes 8, 12 and 16, and the texts follow from byte 20 without
  // separators: 1, 2 and 3 cut "abbccc" into "a", "bb" and "ccc".
  std::vector<uint8_t> url(20 + 6, 0);
  kvlframe::putI32(&url[8], 1);
  kvlframe::putI32(&url[12], 2);
  kvlframe::putI32(&url[16], 3);
  std::memcpy(&url[20], "abbccc", 6);
  SChaptURLResult r;
  EXPECT_EQ(decodeChaptURL(reply(kvlframe::kChaptURL, url), &r), kErrOk);
  EXPECT_EQ(r.texts[2], "ccc");
  kvlframe::putI32(&url[16], 4);
  EXPECT_EQ(decodeChaptURL(reply(kvlframe::kChaptURL, url), &r), kErrNet);
  // With -2 the lengths add up to 1, which is below the 6 bytes present, so a check of the sum
  // against an upper bound alone would let it through.
  kvlframe::putI32(&url[16], -2);
  EXPECT_EQ(decodeChaptURL(reply(kvlframe::kChaptURL, url), &r), kErrNet);
}

}  // namespace
