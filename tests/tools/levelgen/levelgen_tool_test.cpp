/*
 * Runs the level generator as a separate process and judges it by its exit status and the files it
 * leaves. Each run that writes gets its own ScratchDir, and ReadTree turns the folder into a map
 * from relative path to bytes, so comparing two maps compares names and contents at once. The
 * shipped levels are the reference for one test; the others compare two runs or expect an empty
 * folder.
 */
#include <gtest/gtest.h>

#include "tests/tools/levelgen/tool_runner.h"

namespace {

using levelgen_test::ReadTree;
using levelgen_test::RunTool;
using levelgen_test::ScratchDir;
using levelgen_test::ShippedSubset;

TEST(SudokuLevelTool, RemakesShippedSetsByteForByte) {
  // The files count covers levels and answers together, because ShippedSubset accepts the stem
  // both as it is and with a leading "a".
  struct Case {
    const char* args;
    const char* dir;
    const char* stem;
    size_t files;
  };
  for (const Case& c : {Case{"--mode 0", "json_g4", "4_0_", 120}, Case{"--mode 1", "json_g6", "6_0_", 180},
                        Case{"--mode 3 --difficulty 2", "json_g9_x", "9_2_", 60}}) {
    ScratchDir out("subset");
    ASSERT_EQ(RunTool(std::string(c.args) + " --out '" + out.path().string() + "'"), 0) << c.args;
    const auto made = ReadTree(out.path());
    EXPECT_EQ(made.size(), c.files) << c.args;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the contents of both maps.
    EXPECT_TRUE(made == ShippedSubset(c.dir, c.stem)) << c.args << ": the tool no longer makes the shipped levels";
  }
}

TEST(SudokuLevelTool, OutputDoesNotDependOnJobs) {
  ScratchDir one("jobs1"), three("jobs3");
  ASSERT_EQ(RunTool("--mode 4 --jobs 1 --out '" + one.path().string() + "'"), 0);
  ASSERT_EQ(RunTool("--mode 4 --jobs 3 --out '" + three.path().string() + "'"), 0);
  const auto a = ReadTree(one.path());
  EXPECT_EQ(a.size(), 180u);  // three difficulties of 30 levels, level and answer each
  EXPECT_TRUE(a == ReadTree(three.path()));
}

TEST(SudokuLevelTool, SeedChoosesTheLevels) {
  ScratchDir a("seed_a"), b("seed_b");
  ASSERT_EQ(RunTool("--mode 2 --difficulty 0 --seed 1 --out '" + a.path().string() + "'"), 0);
  ASSERT_EQ(RunTool("--mode 2 --difficulty 0 --seed 2 --out '" + b.path().string() + "'"), 0);
  const auto first = ReadTree(a.path()), second = ReadTree(b.path());
  EXPECT_EQ(first.size(), 220u);
  EXPECT_EQ(second.size(), 220u);
  EXPECT_NE(first.at("json_g9/9_0_1.json"), second.at("json_g9/9_0_1.json"));
}

TEST(SudokuLevelTool, RefusesBadArguments) {
  ScratchDir out("bad");
  const std::string dir = " --out '" + out.path().string() + "'";
  // The first two lists lack --out; the rest carry it, so the empty folder checked below shows
  // that they were refused before writing a level. Status 2 also tells a refusal from RunTool's -1
  // for a process that did not exit normally.
  for (const std::string& args : {std::string(""), std::string("--mode 2"), "--jobs 0" + dir, "--seed x" + dir,
                                  "--mode 7" + dir, "--mode 0 --difficulty 1" + dir, "--frobnicate" + dir}) {
    EXPECT_EQ(RunTool(args), 2) << args;
  }
  EXPECT_TRUE(ReadTree(out.path()).empty());
}

}  // namespace
