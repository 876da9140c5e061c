#pragma once
// The count of one game of nine questions, shared by the quiz and the 24 game.
#include "games/arithmetic/rules/modes.h"

namespace susuan {

struct Round {
  int mode = 1;
  int question = 1;  // the next question to show, 1 to 9; past 9 the game is over
  int right = 0;
  int wrong = 0;
  int seconds = 0;
  int points = 0;

  explicit Round(int m = 1) : mode(m) {}
  bool over() const { return question > kQuestionsPerGame; }
  void answer(bool isRight) {
    if (isRight) {
      ++right;
      points += ModeInfoOf(mode).pointsPerRight;
    } else {
      ++wrong;
    }
  }
  void restart() { *this = Round(mode); }
};

}  // namespace susuan
