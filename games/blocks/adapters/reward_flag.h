#pragma once
// What the last rewarded video offered by the revive dialog did: 0 nothing pending, 1 watched (a
// free revive is due), 2 failed or closed early. The video's answer may come from the host at any
// moment, so the dialog polls the flag each frame. A reward is spent once: taking it clears the
// flag, and a new game clears it too, so an old reward never revives a later game for free.
namespace freeblock {

enum class RewardState { None = 0, Rewarded = 1, Failed = 2 };

void SetRewardFlag(RewardState state);
RewardState RewardFlag();
// The flag's value, cleared.
RewardState TakeRewardFlag();
void ClearRewardFlag();

}  // namespace freeblock
