#pragma once
// The ranking commands: one request payload in, one reply payload out. Byte layouts and the
// meaning of every reply field are written down in services/PROTOCOL.md.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/frame/kvl_commands.h"
#include "services/ranking/ranking_store.h"

namespace rankingsvc {

// Error codes the service sends as a one-byte reply body.
enum ServiceCode : uint8_t {
  kOk = 0,
  kUnknownUser = 1,
  kBadRequest = 2,
  kStorageFailed = 3,
  kNotRanked = 4,
  kUnknownCommand = 6,
};


// What an operator decides about requests of older apps.
struct RankingRules {
  // The referee commands of older apps name no device, so nothing shows that their user id is
  // the sender's own. Kept answering while such apps are about; true refuses them with code 1.
  bool refereeNeedsDevice = false;
};

// The reply payload (header and body) to a request payload; nothing when the request is not even
// a command header, and the connection should simply be closed.
std::optional<std::vector<uint8_t>> handleRankingRequest(RankingStore& store, std::span<const uint8_t> payload,
                                                         const RankingRules& rules = {});

// The command's name in metrics and logs ("search_rank_once"; "other" for codes not offered).
const char* commandName(uint32_t command);
// Whether a reply says the store failed (code 3, user id 0 from a registration of a device, -1
// from fix referee), or any other error code.
bool isStoreFailure(std::span<const uint8_t> request, std::span<const uint8_t> reply);
bool isErrorReply(std::span<const uint8_t> reply);

// The most entries one request carries (points to set, keys to look up): the app sends at most 16.
inline constexpr size_t kMaxEntries = 16;

// The largest ranking request taken: far above any the protocol allows (a prefix and 16 entries
// are 452 bytes), so that too many entries get their code instead of a closed connection.
inline constexpr int32_t kMaxRankingRequest = 4096;

// The most records one list reply carries, so a reply stays far below any frame cap.
inline constexpr int32_t kMaxListRecords = 100;

}  // namespace rankingsvc
