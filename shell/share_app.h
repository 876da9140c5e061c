#pragma once
// The one share action of the app: -1 from the menus, the player's score after a game.
//
// A negative score shares the online text named by Ln_Online_Share_Content, or Ln_Share_Content
// when the host has none; a score of 0 or more shares the text named by
// Ln_Online_Share_Content_2, or Ln_Share_Content_2, with its first "{0}" replaced by the score.
// The host's answer goes to shareResultHandler (shell/rewards.h).
#include <string>

void shareApp(int score);

namespace shell {
// The text shareApp(score) shares.
std::string shareTextForScore(int score);
}  // namespace shell
