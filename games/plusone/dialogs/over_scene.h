#pragma once
// The result screen of a finished game ("OverLayer_2.json"), shown over the game: the score, a
// mark for a new best, the gold the score earned, the share of players it beat once the rankings
// answer, and buttons to play again, go home, share the score and watch a video for coins. The
// gold and the rankings were taken care of when the game ended (game_result.h); this only shows.
#include <functional>
#include <optional>
#include <string>

#include "framework/ranking/game_base_info.h"
#include "games/plusone/dialogs/game_result.h"
#include "stage/layer.h"

namespace stage {
class Widget;
}

namespace plusone {

class N2048_OverScene : public stage::Layer {
 public:
  static N2048_OverScene* create(const GameResult& result);
  bool init(const GameResult& result);
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void update(float dt) override;

  // The restart answer: the game starts a new game.
  void setCallbackFunc(std::function<void()> restart) { restart_ = std::move(restart); }

  // Finished games shown since the app started.
  static int finishedGames();

  static constexpr const char* kName = "N2048_OverScene";

 private:
  void onRestart();

  GameResult result_;
  stage::Widget* root_ = nullptr;
  std::function<void()> restart_;
  std::optional<int> rankRequest_;  // the score-rank request whose answer is awaited
};

// The line "txt_beat" shows for a rank answer: the share of players beaten, or nothing when the
// answer counts nobody (or is damaged) and no share can be worked out.
std::optional<std::string> BeatLine(const ns_common::SRankResult& answer);

// After a game: with flag 1 (as the game ends) the rating prompt may show, else an
// interstitial is asked for; flag 0 does nothing.
void AddOne_OverShow(int flag, stage::Node* node);

}  // namespace plusone
