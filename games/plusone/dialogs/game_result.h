#pragma once
// What a finished game leaves behind, recorded the moment it ends: the gold its score pays and
// the score sent to the rankings. The result screen opens a moment later and only shows this,
// so leaving the game in that moment (or the app being stopped) loses nothing.
#include <optional>

namespace plusone {

struct GameResult {
  int score = 0;
  int best = 0;  // the best score as it was sent to the rankings
  int gold = 0;  // the gold the score paid, already added to the balance
  std::optional<int> rankRequest;  // the score-rank question whose answer the screen shows
};

// Pays the gold of a final score and sends the best score and the score-rank question to the
// rankings. Call once per finished game.
GameResult RecordGameResult(int finalScore);

}  // namespace plusone
