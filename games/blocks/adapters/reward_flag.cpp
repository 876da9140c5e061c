/*
 * Holds the pending video result in one process-wide atomic, so a callback can set it while
 * another thread polls.
 */
#include "games/blocks/adapters/reward_flag.h"

#include <atomic>

namespace freeblock {

namespace {
std::atomic<int> g_rewardFlag{0};
}

void SetRewardFlag(RewardState state) { g_rewardFlag.store(int(state)); }
RewardState RewardFlag() { return RewardState(g_rewardFlag.load()); }
// The exchange reads and clears in one step, so a result stored in between cannot be lost.
RewardState TakeRewardFlag() { return RewardState(g_rewardFlag.exchange(0)); }
void ClearRewardFlag() { g_rewardFlag.store(0); }

}  // namespace freeblock
