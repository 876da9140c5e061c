/*
 * Turns point totals into grades and works out the figures the result layer animates. ProgressOf
 * adds the points first, grades the new total, then measures the bar against the threshold of the
 * grade held before the game. Picture and threshold lookups clamp their grade, so one outside 0 to
 * 8 gets the nearest end.
 */
#include "games/arithmetic/rules/grades.h"

#include <algorithm>
#include <climits>

namespace susuan {

namespace {

constexpr const char* kLevelPictures[kTopGrade + 1] = {
    "susuan_typeselect/kindergarten.png", "susuan_typeselect/Preschool.png",
    "susuan_typeselect/PStudent.png",     "susuan_typeselect/JhStudent.png",
    "susuan_typeselect/HStudent.png",     "susuan_typeselect/CStudent.png",
    "susuan_typeselect/Postgraduate.png", "susuan_typeselect/PhDoctor.png",
    "susuan_typeselect/professor.png"};
constexpr const char* kResultPictures[kTopGrade + 1] = {
    "susuanover/kindergarten.png", "susuanover/Preschool.png",    "susuanover/PStudent.png",
    "susuanover/JhStudent.png",    "susuanover/HStudent.png",     "susuanover/CStudent.png",
    "susuanover/Postgraduate.png", "susuanover/PhDoctor.png",     "susuanover/professor.png"};

int ClampGrade(int grade) { return std::clamp(grade, 0, kTopGrade); }

}  // namespace

int GradeForTotal(int total, int currentGrade) {
  // Counts the thresholds met: 600 passes 50, 200 and 500 but not 1000, so the grade is 3.
  int grade = 0;
  while (grade < kTopGrade && total >= kIntegrals[grade]) ++grade;
  return grade == 0 ? currentGrade : grade;
}

int ThresholdOf(int grade) {
  const int g = ClampGrade(grade);
  // Grade 8 would index past the eight entries, so it shares the last, 50000.
  return kIntegrals[std::min<int>(g, int(kIntegrals.size()) - 1)];
}

const char* LevelGradePicture(int grade) { return kLevelPictures[ClampGrade(grade)]; }
const char* ResultGradePicture(int grade) { return kResultPictures[ClampGrade(grade)]; }

Progress ProgressOf(int oldTotal, int oldGrade, int points) {
  Progress p;
  p.oldTotal = std::max(oldTotal, 0);
  // The total saturates: a record near the top stays at the top instead of turning negative.
  const long long sum = (long long)p.oldTotal + std::max(points, 0);
  p.newTotal = int(std::min<long long>(sum, INT_MAX));
  p.gradeBefore = ClampGrade(oldGrade);
  p.gradeAfter = GradeForTotal(p.newTotal, p.gradeBefore);
  // Taken from the old grade: 40 points plus 20 at grade 0 run the bar from 0.8 to 1, clamped from
  // 1.2.
  p.threshold = ThresholdOf(p.gradeBefore);
  p.counterStart = p.oldTotal;
  const float t = float(p.threshold);
  p.barStart = std::clamp(float(p.counterStart) / t, 0.f, 1.f);
  p.barEnd = std::clamp(float(p.newTotal) / t, 0.f, 1.f);
  return p;
}

float Progress::stepSeconds() const {
  // With no points gained there is no step to time, and the division by zero is avoided.
  return newTotal > counterStart ? kBarSeconds / float(newTotal - counterStart) : 0.f;
}

}  // namespace susuan
