#pragma once
// The shared rewards: the daily share, rating the app, and the start menu's reward video. Each
// pays gold through the profile and tells the player with a toast in the language variant's
// words (Chinese, Japanese, or English for every other variant).
#include <string>

// What the last share did: shareSucceeded turns 1 once a share is reported successful (games
// that offer a share on their end screens read it).
struct ShareData {
  int shareSucceeded = 0;
};
extern ShareData g_stShareData;

namespace shell {
inline constexpr int kShareRewardGold = 20;
inline constexpr int kCommentRewardGold = 500;
inline constexpr int kVideoRewardGold = 100;
// A share pays at most once in this many seconds.
inline constexpr int kShareRewardWindowSeconds = 86400;

// The toast texts for a variant, with the gold already filled in.
std::string shareRewardText(int variant, int gold);
std::string commentRewardText(int variant, int gold);
std::string videoRewardText(int variant);
}  // namespace shell

// 20 gold and the daily-share toast.
void shareReward();
// 500 gold and the rating toast; every Sudoku level opens (through the hook the Sudoku game
// registers, shell::hooks::kSudokuOpenAllLevels); "deal_reputation_result" turns true.
void commentReward();
// The answer of the start menu's reward video: 0 (watched) pays 100 gold, shows one toast and
// sends the analytics event "show_video" with label "over"; any other result does nothing.
void coinVideoCallback(int result);
// The host's answer to shareApp: 1 success (the share flag is set and the daily share reward is
// checked), 2 failed and 3 cancelled only write a log line.
void shareResultHandler(int platform, int state);
