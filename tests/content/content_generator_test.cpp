// The generator as a build step sees it: the same sources give the same bytes, unchanged
// outputs are left alone, outputs that lost their recipe go away, and a bad recipe stops the
// build with a message that names the file and line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/content/content_test_support.h"

namespace fs = std::filesystem;
using namespace contenttest;

namespace {

// The outcome of one generator run. The status stays -1 when the process did not exit by itself,
// for instance when a signal ended it, so a crash is never mistaken for exit code 0.
struct GenRun {
  int status = -1;
  std::string output;  // standard error and output together
};

// Runs the built generator as a separate process through the shell and waits for it. The log is
// written beside the output folder, as out + ".log", and not inside it, so filesBelow(out) lists
// only what the generator made.
GenRun generate(const std::string& content, const std::string& out, int jobs = 2) {
  std::string log = out + ".log";
  // Each path is wrapped in single quotes for the shell, so a path may hold spaces but no single
  // quote. The redirection order matters: output goes to the log first, then 2>&1 sends errors to
  // the same place.
  std::string cmd = std::string(TESSERA_ASSETGEN) + " --content '" + content + "' --out '" + out +
                    "' --lame '" + TESSERA_LAME + "' --tmp '" + fs::temp_directory_path().string() +
                    "' --jobs " + std::to_string(jobs) + " > '" + log + "' 2>&1";
  GenRun r;
  int rc = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code. It has to be unpacked, and WEXITSTATUS
  // has a meaning only when WIFEXITED holds.
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  readFile(log, r.output);
  return r;
}

// Gives each test its own temporary folder, which holds both the sources and the outputs, so tests
// can run side by side without meeting each other's files.
class ContentGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tessera-content-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A small content folder of our own: the real palette and styles, one recipe file.
  std::string smallContent(const std::string& recipe) {
    std::string c = dir_ + "/content";
    fs::create_directories(c + "/pictures/shudu_v4");
    // copy_file throws when the target exists, so a second call within one test needs the content
    // folder removed first, as the loop over the bad recipes does.
    fs::copy_file(std::string(TESSERA_SOURCE_DIR) + "/content/palette.txt", c + "/palette.txt");
    fs::copy_file(std::string(TESSERA_SOURCE_DIR) + "/content/pictures/styles.recipe",
                  c + "/pictures/styles.recipe");
    // The temporary stream closes at the end of the statement, so the recipe is fully on disk
    // before the generator starts.
    std::ofstream(c + "/pictures/shudu_v4/test.recipe") << recipe;
    return c;
  }
  std::string dir_;
};

TEST_F(ContentGenerator, TwoRunsOfTheRealContentGiveIdenticalFiles) {
  std::string content = std::string(TESSERA_SOURCE_DIR) + "/content";
  GenRun a = generate(content, dir_ + "/a", 2);
  ASSERT_EQ(a.status, 0) << a.output;
  GenRun b = generate(content, dir_ + "/b", 3);  // another worker count must not matter
  ASSERT_EQ(b.status, 0) << b.output;
  std::vector<std::string> fa = filesBelow(dir_ + "/a"), fb = filesBelow(dir_ + "/b");
  // The names are compared first: the loop below reads each name of the first list from both
  // folders, and a file present in only one of them would otherwise go unnoticed or be read as
  // empty.
  ASSERT_EQ(fa, fb);
  // Two empty trees would also be equal, so a minimum count makes sure that there was something to
  // compare.
  ASSERT_GT(fa.size(), 400u);
  std::vector<std::string> differ;
  for (const std::string& f : fa) {
    std::string x, y;
    readFile(dir_ + "/a/" + f, x);
    readFile(dir_ + "/b/" + f, y);
    if (x != y) differ.push_back(f);
  }
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(differ.empty()) << differ.size() << " files differ, first " << differ.front();
}

TEST_F(ContentGenerator, UnchangedOutputsKeepTheirTimeAndDroppedRecipesLoseTheirFiles) {
  std::string c = smallContent(
      "picture Main/One.png\n  kind icon\n  size 32 32\n  icon star\n"
      "picture Main/Two.png\n  kind icon\n  size 32 32\n  icon coin\n");
  ASSERT_EQ(generate(c, dir_ + "/out").status, 0);
  std::string one = dir_ + "/out/shudu_v4/pub/Main/One.png", two = dir_ + "/out/shudu_v4/pub/Main/Two.png";
  ASSERT_TRUE(fileExists(one));
  ASSERT_TRUE(fileExists(two));
  // Age the file, then run again: an unchanged output is not rewritten.
  auto old = fs::last_write_time(one) - std::chrono::hours(1);
  // An hour is far more than the resolution of any file time, so a rewrite during the second run
  // cannot land on the same value by chance.
  fs::last_write_time(one, old);
  // Opening the stream empties the old recipe file. The block for One.png is written back with the
  // same text, while the one for Two.png is gone.
  std::ofstream(c + "/pictures/shudu_v4/test.recipe")
      << "picture Main/One.png\n  kind icon\n  size 32 32\n  icon star\n";
  // The second run must use the same output folder, since it is the files left by the first run
  // that are to be kept or removed.
  GenRun r = generate(c, dir_ + "/out");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(fs::last_write_time(one), old);
  EXPECT_FALSE(fileExists(two)) << "a picture whose recipe is gone stays in the tree";
  // Every folder of every game exists, even with nothing in it yet.
  for (const char* d : {"free_skin1/pub", "clik_addone/ja", "star_skins/en", "pjlbx_skin1/zh",
                        "susuan_v1/pub", "PublicRes/en", "logo/ja"})
    EXPECT_TRUE(fs::is_directory(dir_ + "/out/" + d)) << d;
}

TEST_F(ContentGenerator, LocalisedRecipesGoToEachLanguageFolder) {
  std::string c = smallContent(
      "picture Tip/Hello.png\n  kind text\n  size auto 40\n  text.en Hello\n  text.zh 你好\n"
      "  text.ja こんにちは\n");
  ASSERT_EQ(generate(c, dir_ + "/out").status, 0);
  for (const char* l : {"zh", "en", "ja"})
    EXPECT_TRUE(fileExists(dir_ + "/out/shudu_v4/" + l + "/Tip/Hello.png")) << l;
  // A copy in pub would be found by a language whose own folder lacks the picture, and so would
  // hide a missing translation.
  EXPECT_FALSE(fileExists(dir_ + "/out/shudu_v4/pub/Tip/Hello.png"));
  Picture en(dir_ + "/out/shudu_v4/en/Tip/Hello.png"), ja(dir_ + "/out/shudu_v4/ja/Tip/Hello.png");
  // With "size auto 40" the width follows the text, so differing widths show that each language
  // was drawn with its own string. A picture that did not decode has width 0, so a broken Japanese
  // file fails here too.
  EXPECT_GT(ja.width, en.width) << "five Japanese characters are wider than five Latin letters";
}

// Each case pairs one faulty recipe with a fragment of the message it must cause. A case passes
// only if the run fails, the recipe file is named and the fragment appears, so rewording a message
// in the generator means changing the table as well.
TEST_F(ContentGenerator, FaultsNameTheRecipeAndFailTheRun) {
  const struct {
    const char* recipe;
    const char* expect;
  } cases[] = {
      // a character no font of ours can draw would come out as a box
      {"picture Main/Bad.png\n  kind text\n  size auto 40\n  text \xF0\x9D\x84\x9E\n", "no glyph"},
      {"picture Main/Bad.png\n  kind sprinkles\n  size 10 10\n", "unknown kind"},
      {"picture Main/Bad.png\n  kind icon\n  size 10 10\n  icon nosuchicon\n", "unknown icon"},
      {"picture Main/Bad.png\n  kind icon\n  size 10 10\n  icon star\n  colour mauve-ish\n", "unknown colour"},
      {"picture ../escape.png\n  kind icon\n  size 10 10\n  icon star\n", "plain relative name"},
      {"picture Main/Bad.png\n  kind text\n  size 40 20\n  text A sentence far too long for a box this small\n", "does not fit"},
      {"  kind icon\n", "outside of any block"},
      {"picture Main/A{i}.png for 3..1\n  kind icon\n", "range"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.recipe);
    // smallContent copies into fixed names and would throw on the files of the previous case. The
    // output folder is deliberately left in place between cases.
    fs::remove_all(dir_ + "/content");
    std::string c = smallContent(k.recipe);
    GenRun r = generate(c, dir_ + "/out");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("test.recipe:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(k.expect), std::string::npos) << r.output;
  }
}

TEST_F(ContentGenerator, TwoSourcesOfOneFileAreRefused) {
  std::string c = smallContent("picture Main/Same.png\n  kind icon\n  size 8 8\n  icon star\n"
                               "picture Main/Same.png\n  kind icon\n  size 8 8\n  icon coin\n");
  // Both blocks are valid by themselves, and only their shared output name is at fault. The run
  // has to stop, because otherwise the picture would depend on which block was drawn last.
  GenRun r = generate(c, dir_ + "/out");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("makes already"), std::string::npos) << r.output;
}

TEST_F(ContentGenerator, HandWrittenFilesAreCopiedAsTheyAre) {
  // An empty recipe file is valid, so this run has only the hand-written files to place.
  std::string c = smallContent("");
  // The first folder below content (layouts, texts or static) is dropped on the way:
  // layouts/shudu_v4/pub/Screens/A.json becomes shudu_v4/pub/Screens/A.json in the output.
  fs::create_directories(c + "/layouts/shudu_v4/pub/Screens");
  fs::create_directories(c + "/texts/shudu_v4/ja");
  fs::create_directories(c + "/static/logo/en");
  const std::string layout = "{ \"root\": { \"type\": \"Node\" } }\n";
  std::ofstream(c + "/layouts/shudu_v4/pub/Screens/A.json") << layout;
  std::ofstream(c + "/texts/shudu_v4/ja/shudu.xml") << "<r><DiXGuan>ステージ%d</DiXGuan></r>";
  // The run must succeed with this content, which shows that files below static are not decoded as
  // pictures.
  std::ofstream(c + "/static/logo/en/Hand.png") << "not really a png";
  ASSERT_EQ(generate(c, dir_ + "/out").status, 0);
  std::string got;
  ASSERT_TRUE(readFile(dir_ + "/out/shudu_v4/pub/Screens/A.json", got));
  EXPECT_EQ(got, layout);
  EXPECT_TRUE(fileExists(dir_ + "/out/shudu_v4/ja/shudu.xml"));
  EXPECT_TRUE(fileExists(dir_ + "/out/logo/en/Hand.png"));
  // A file outside a resource folder's language or pub folder has no place in the tree.
  fs::create_directories(c + "/texts/nowhere/en");
  std::ofstream(c + "/texts/nowhere/en/x.xml") << "<r/>";
  GenRun r = generate(c, dir_ + "/out");
  EXPECT_NE(r.status, 0);
  // The message must give the path relative to the content folder, so that the misplaced file can
  // be found.
  EXPECT_NE(r.output.find("texts/nowhere/en/x.xml"), std::string::npos) << r.output;
}

}  // namespace
