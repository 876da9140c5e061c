#pragma once
// When the app asks the player to rate it: the rating mode (zorvane::common::getCommentMode, 0
// never, 1 ask, 2 ask with a reward), refined once per start from the player's region and the
// online parameters, and the prompt rule that the success and game-over screens apply.
#include <string>

namespace ns_common {

// Start-up: the first mode from the build (2, or 1 for the Google edition's store; 1 without the
// rating reward, 0 while rating is hidden), then the region thread and the rating-rule thread,
// once each per process. Also points the profile's needShowReputation at needReputation().
void KVL_SynReputationOnlineConfig();
// Stops the two threads (their waits end at once) and joins them; the app calls it at exit,
// tests between cases.
void KVL_StopReputationSync();
// Whether both threads have finished (tests).
bool KVL_ReputationSyncDone();

// The prompt rule, counting one request: 0 (no prompt) or the mode to prompt in (1 or 2). A
// prompt is due when the mode is not 0, the player did not ask to be left alone
// ("KVL_COMMENT_FEEDBACK"), this is at least the requests-th request since the last prompt,
// fewer than kPromptLimit prompts were shown, the last one lies more than a day back, and the
// player never visited the rating page. A due prompt is recorded at once.
//
// The rule never answers -1: every mode it can return is 0, 1 or 2 (the online readers refuse
// any other value). GameReputationLayer::showReputationDialog still treats -1 as "handled" for
// a rule that one day does.
int KVL_ShowReputation2(int requests, int maxPrompts);
// The rule with negative answers as 0.
int KVL_ShowReputation(int requests, int maxPrompts);

// Prompts in the life of an install (the maxPrompts argument counts only if this were below 1).
inline constexpr int kPromptLimit = 2;
// The word a region text holds for players counted as overseas.
inline constexpr const char* kOverseasRegion = "美国";

}  // namespace ns_common
