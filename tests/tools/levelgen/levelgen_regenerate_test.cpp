#include <gtest/gtest.h>

#include "tests/tools/levelgen/tool_runner.h"

namespace {

// The command that regenerates content/levels/sudoku must give back exactly the committed files,
// so that a change to the solver, the grader or the tool cannot silently change shipped levels
// (players' saved games and best times belong to level numbers).
TEST(SudokuLevelTool, RegeneratesEveryShippedLevel) {
  levelgen_test::ScratchDir out("all");
  ASSERT_EQ(levelgen_test::RunTool("--jobs 2 --out '" + out.path().string() + "'"), 0);
  const auto made = levelgen_test::ReadTree(out.path());
  const auto shipped = levelgen_test::ReadTree(levelgen_test::ShippedLevels());
  EXPECT_EQ(made.size(), 1320u);
  EXPECT_EQ(made.size(), shipped.size());
  for (const auto& [name, bytes] : shipped) {
    auto it = made.find(name);
    ASSERT_NE(it, made.end()) << name << " is no longer made";
    EXPECT_EQ(it->second, bytes) << name << " differs";
  }
}

}  // namespace
