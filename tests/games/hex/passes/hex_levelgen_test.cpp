// The command that regenerates content/levels/hex gives back exactly the committed files, so a
// change to the generator cannot silently change shipped passes (best times and unlocked passes
// belong to pass numbers).
#include <gtest/gtest.h>

#include "tests/tools/levelgen/tool_runner.h"

namespace {

namespace fs = std::filesystem;
using levelgen_test::ReadTree;
using levelgen_test::RunTool;

TEST(HexLevelTool, RegeneratesEveryShippedPassByteForByte) {
  levelgen_test::ScratchDir out("hex");
  ASSERT_EQ(RunTool("hex --jobs 2 --quiet --out '" + out.path().string() + "'"), 0);
  const auto made = ReadTree(out.path());
  const auto shipped = ReadTree(fs::path(TESSERA_SOURCE_DIR) / "content/levels/hex");
  EXPECT_EQ(made.size(), 4u * 60 + 2);  // the passes and the two tile set pictures
  EXPECT_EQ(made.size(), shipped.size());
  for (const auto& [name, bytes] : shipped) {
    auto it = made.find(name);
    ASSERT_NE(it, made.end()) << name << " is no longer made";
    EXPECT_EQ(it->second, bytes) << name << " differs";
  }
}

TEST(HexLevelTool, RefusesBadArguments) {
  EXPECT_EQ(RunTool("hex"), 2);
  EXPECT_EQ(RunTool("hex --out /tmp/x --jobs 0"), 2);
  EXPECT_EQ(RunTool("hex --out /tmp/x --bogus"), 2);
}

}  // namespace
