#pragma once
// The ten play modes of quick arithmetic: 1 to 8 the quiz, 9 and 10 the 24 game.
#include <string>

namespace susuan {

inline constexpr int kFirstQuizMode = 1;
inline constexpr int kLastQuizMode = 8;
inline constexpr int kTwentyFourSmall = 9;   // numbers 1 to 9
inline constexpr int kTwentyFourLarge = 10;  // numbers 1 to 13
inline constexpr int kModeCount = 10;

// Every game asks nine questions (or deals nine hands).
inline constexpr int kQuestionsPerGame = 9;

struct ModeInfo {
  int mode;
  const char* titlePicture;  // the title of the quiz and of the start panel
  const char* statName;      // play-time statistics label
  const char* timeKey;       // best time in seconds, 0 while there is none
  int pointsPerRight;
};

bool IsValidMode(int mode);
bool IsQuizMode(int mode);
bool IsTwentyFourMode(int mode);
bool IsAddSubtractMode(int mode);  // modes 1 to 4
// The mode's row; mode 1's for a mode that does not exist.
const ModeInfo& ModeInfoOf(int mode);
// Digits of the numbers drawn: 1 to 4 for modes 1 to 4, 2 to 5 for modes 5 to 8.
int DigitsOfMode(int mode);

}  // namespace susuan
