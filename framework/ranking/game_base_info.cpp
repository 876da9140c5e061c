#include "framework/ranking/game_base_info.h"

namespace ns_common {
namespace {
int g_gameId = 0;
}  // namespace

// No ranking client yet: requests are refused as for an unregistered device and never answered.
void CGameBaseInfo::Start(const std::string&, int, int gameId) { g_gameId = gameId; }
int CGameBaseInfo::GetGameFlag() { return 0; }
int CGameBaseInfo::GetGameId() { return g_gameId; }
int CGameBaseInfo::SendCmdForSetBestValue(const _best_value*, int) { return -1; }
int CGameBaseInfo::SendCmdForGetScoreRank(int, int, int, char, const char*, int*) { return -1; }
std::optional<SRankResult> CGameBaseInfo::TakeScoreRank(int) { return std::nullopt; }

std::optional<int> beatenPercent(const SRankResult& answer) {
  const auto& c = answer.count;
  if (c[0] < 0 || c[1] < 0 || c[2] < 0) return std::nullopt;
  const int64_t total = int64_t(c[0]) + c[1] + c[2];
  if (total == 0) return std::nullopt;
  return int(int64_t(c[1]) * 100 / total);
}

}  // namespace ns_common
