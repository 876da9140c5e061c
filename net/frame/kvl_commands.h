#pragma once
// The command codes of the ranking protocol, shared by the client (net/ranking) and the service
// (services/ranking): one list, so the two ends cannot drift apart.
#include <cstdint>

namespace kvlframe {

enum Command : uint32_t {
  kCreateUser = 1,
  kModifyUserName = 2,
  kSetMissionPoints = 3,
  kSearchUserRank = 4,
  kSearchMultiPoints = 5,
  kSearchNearBy = 6,
  kGiftRequest = 7,
  kGiftConfirm = 8,
  kChaptRequest = 9,
  kChaptURL = 10,
  kSearchRankOnce = 11,
  kSearchMyPostion = 12,
  kFixReferee = 13,
  kSearchReferee = 14,
};

}  // namespace kvlframe
