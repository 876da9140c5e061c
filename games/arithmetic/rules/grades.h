#pragma once
// The grade ladder (nine grades, from kindergarten to professor), the points a game earns and
// what the result layer's progress bar and counter show.
#include <array>

namespace susuan {

inline constexpr int kTopGrade = 8;
// Entry g: the total needed to reach grade g + 1. The top grade has no entry of its own.
inline constexpr std::array<int, 8> kIntegrals = {50, 200, 500, 1000, 2000, 5000, 10000, 50000};

// The grade a total reaches; a total below 50 reaches none, so the stored grade stays.
int GradeForTotal(int total, int currentGrade);
// The points the bar of a grade runs towards. At the top grade, where the ladder ends, it is the
// top grade's own threshold and the bar stays full.
int ThresholdOf(int grade);
// The picture of a grade on the level screen and on the result layer.
const char* LevelGradePicture(int grade);
const char* ResultGradePicture(int grade);

// What the result layer shows for a game worth `points` added to `oldTotal` at `oldGrade`.
struct Progress {
  int oldTotal = 0;
  int newTotal = 0;
  int threshold = 0;
  int counterStart = 0;   // the counter runs from here to newTotal, one point at a time
  float barStart = 0;     // horizontal scale of the bar, 0 to 1
  float barEnd = 0;
  int gradeBefore = 0;
  int gradeAfter = 0;
  bool gradeChanges() const { return newTotal >= threshold && gradeAfter != gradeBefore; }
  // Seconds between two steps of the counter (the run takes 1.5 s whatever its length).
  float stepSeconds() const;
};
// A total below 0 counts as 0, the sum stops at the largest int, the bar stays within 0 to 1.
Progress ProgressOf(int oldTotal, int oldGrade, int points);

inline constexpr float kBarSeconds = 1.5f;

}  // namespace susuan
