/*
 * Grades a puzzle by applying one technique step at a time to a working grid until it is solved,
 * stuck or broken, then copies out the digits reached.
 */
#include "games/sudoku/rules/grader.h"

#include "games/sudoku/rules/technique_steps.h"

namespace shudu {

CSudokuGrader::CSudokuGrader(const PuzzleShape& shape) : shape_(shape) {}

GradeReport CSudokuGrader::Grade(const uint8_t* grid, Technique ceiling) const {
  GradeReport report;
  if (shape_.cells == 0) return report;
  TechniqueGrid g(shape_, grid);
  if (g.Broken()) {
    g.CopyValues(report.grid);
    return report;
  }
  const int last = static_cast<int>(ceiling);
  while (!g.Solved()) {
    bool progressed = false;
    // Each round starts again from the easiest technique, so a harder one is counted only when all
    // easier ones found nothing.
    for (int t = static_cast<int>(Technique::HiddenSingle); t <= last; ++t) {
      const Technique technique = static_cast<Technique>(t);
      if (!ApplyStep(technique, g)) continue;
      progressed = true;
      ++report.uses[t];
      ++report.steps;
      report.score += WeightOf(technique);
      if (technique > report.hardest) report.hardest = technique;
      break;
    }
    if (!progressed || g.Broken()) break;
  }
  report.solved = g.Solved() && !g.Broken();
  g.CopyValues(report.grid);
  return report;
}

}  // namespace shudu
