#pragma once
// The online texts that refine the rating mode, read as pure text (the rating-rule worker asks
// the parameter service for them). Every reader answers nothing when its text does not apply,
// and a mode is always 0 (never prompt), 1 (prompt) or 2 (prompt with reward).
#include <optional>
#include <string>

namespace ns_common {

// "GooCommentSet": entries "version=oe=ol=od=he=hl=hd" separated by ','. The entry of this
// version gives (early mode, late mode, days) for overseas players (parts 1..3) or for players at
// home (parts 4..6); with days above 0 the early mode holds while dayOfPlay (days since the first
// start, plus 1) is below days, the late mode after.
std::optional<int> gooCommentMode(const std::string& text, const std::string& version, bool overseas, int dayOfPlay);

// "AdrCommentLimit": entries "channel=regionA、regionB" separated by ','. True (the reward mode)
// when the entry naming this channel lists regions and the player's region holds none of them.
bool adrCommentLimitAllowsReward(const std::string& text, const std::string& channel, const std::string& region);

// "AdrCommentSet2": entries "channel=version=mode" separated by ','; the last entry of this
// channel and version wins.
std::optional<int> adrCommentSetMode(const std::string& text, const std::string& channel, const std::string& version);

}  // namespace ns_common
