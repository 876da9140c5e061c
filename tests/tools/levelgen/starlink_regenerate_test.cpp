#include <gtest/gtest.h>

#include "tests/tools/levelgen/tool_runner.h"

namespace {

// The star link command gives back exactly the committed map files, whatever the number of jobs:
// a change to the maker or to the deduction rater that orders the files cannot silently renumber
// the shipped passes (progress is kept by pass number).
TEST(StarLinkLevelTool, RegeneratesTheShippedMapFiles) {
  levelgen_test::ScratchDir out("starlink");
  ASSERT_EQ(levelgen_test::RunTool("starlink --jobs 3 --quiet --out '" + out.path().string() + "'"), 0);
  const auto made = levelgen_test::ReadTree(out.path());
  const auto shipped = levelgen_test::ReadTree(levelgen_test::fs::path(TESSERA_SOURCE_DIR) / "content/levels/starlink");
  EXPECT_EQ(made.size(), 5u);
  EXPECT_EQ(made.size(), shipped.size());
  for (const auto& [name, bytes] : shipped) {
    auto it = made.find(name);
    ASSERT_NE(it, made.end()) << name << " is no longer made";
    EXPECT_EQ(it->second, bytes) << name << " differs";
  }
}

}  // namespace
