// Every reply decoder of the ranking commands over arbitrary bytes, and the service's request
// handler over arbitrary requests: nothing may read outside the input or crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/ranking/cmd_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kvlrank;
  if (size < 1) return 0;
  // The first byte picks how many entries or keys the request had.
  const size_t sent = size_t(data[0] % 17) + 1;
  const std::span<const uint8_t> reply(data + 1, size - 1);
  std::vector<uint8_t> codes;
  SRankResult rank;
  std::vector<SPointSearchRankResult> ranks;
  std::vector<SRankRecord> records;
  SGiftReply gift;
  std::vector<int32_t> versions;
  SChaptURLResult url;
  int32_t result = 0;
  decodeCreateUser(reply);
  decodeCode(reply, kvlframe::kModifyUserName);
  decodeSetMissionPoints(reply, sent, &codes);
  decodeSearchRankOnce(reply, &rank);
  decodeSearchUserRank(reply, sent, &ranks);
  decodeRankRecords(reply, kvlframe::kSearchMultiPoints, &records);
  decodeGiftRequest(reply, &gift);
  decodeChaptRequest(reply, &versions);
  decodeChaptURL(reply, &url);
  decodeInt32Result(reply, kvlframe::kFixReferee, &result);
  return 0;
}
