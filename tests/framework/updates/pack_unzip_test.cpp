// Unpacking level packs: archives made by Info-ZIP's zip and by Python's zipfile unpack whole;
// hostile archives change nothing, inside the folder or outside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "framework/updates/pack_unzip.h"
#include "tests/framework/updates/zip_maker.h"

namespace fs = std::filesystem;
using ns_common::UnpackArchive;
using ns_common::UnpackArchiveFile;
using ns_common::UnpackOptions;
using ziptest::Entry;
using ziptest::makeZip;

namespace {

class PackUnzipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/tessera-unzip-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root_ = dir;
    // The folder "game" stands for an installed pack with a nested file and its announcement,
    // while outside.txt lies next to it and shows whether an archive reached beyond its folder.
    write("game/old.json", "old level");
    write("game/json_g9/9_0_111.json", "installed level");
    write("game/game_levels_update.txt", "version=2;\nfilename=p.zip\n");
    write("outside.txt", "untouched");
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& rel, const std::string& bytes) const {
    fs::create_directories((fs::path(root_) / rel).parent_path());
    std::ofstream(fs::path(root_) / rel, std::ios::binary) << bytes;
  }
  // A file that does not exist reads as an empty string, so where absence matters the tests ask
  // fs::exists.
  std::string read(const std::string& rel) const {
    std::ifstream in(fs::path(root_) / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every path below the root with its content (links and folders marked as such).
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      const std::string rel = fs::relative(e.path(), root_).string();
      // The link test comes first because is_directory follows links and would report a link to a
      // folder as a folder. The iterator does not enter linked folders by default, so a link back
      // to the root cannot make it loop.
      if (e.is_symlink()) all[rel] = "<link>";
      else if (e.is_directory()) all[rel] = "<dir>";
      else all[rel] = read(rel);
    }
    return all;
  }
  bool unpack(const std::string& zip, UnpackOptions options = {}) {
    // Clearing the text first means that a reason found afterwards belongs to this call.
    why_.clear();
    return UnpackArchive(zip.data(), zip.size(), root_ + "/game/", options, &why_);
  }
  bool run(const std::string& command) const { return std::system(("cd " + root_ + " && " + command).c_str()) == 0; }

  std::string root_;
  std::string why_;
};

TEST_F(PackUnzipTest, PacksOfInfoZipAndPythonUnpackWholeReplacingTheOldPackButKeepingItsAnnouncement) {
  write("src/json_g9/9_0_112.json", "new level");
  write("src/json_g9/a9_0_112.json", "its answer");
  write("src/UpdateCount.json", "[[0],[2,0,2]]");
  // The two tools write different layouts: zip -r adds entries for the folders, while the Python
  // line lists only the files, so their folders have to be made from the names.
  ASSERT_TRUE(run("cd src && zip -q -r ../infozip.zip . && cd .. && python3 -c \"import zipfile; "
                  "z = zipfile.ZipFile('python.zip', 'w', zipfile.ZIP_DEFLATED); "
                  "[z.write('src/' + n, n) for n in ['json_g9/9_0_112.json', 'json_g9/a9_0_112.json', "
                  "'UpdateCount.json']]; z.close()\""))
      << "zip and python3 are needed (scripts/deps.sh --test)";
  // The folder imitates an unpacking that was interrupted. The loop at the end of the test expects
  // it to be gone, along with any working folder of the two runs.
  write(".game.new-AbCdEf/half.json", "left by an unpacking that never ended");
  for (const char* zip : {"infozip.zip", "python.zip"}) {
    SCOPED_TRACE(zip);
    UnpackOptions options;
    // Neither archive contains the announcement, so without this option it would disappear with
    // the rest of the old pack.
    options.keepFromOld = {"game_levels_update.txt"};
    ASSERT_TRUE(UnpackArchiveFile(root_ + "/" + zip, root_ + "/game/", options, &why_)) << why_;
    EXPECT_EQ(read("game/json_g9/9_0_112.json"), "new level");
    EXPECT_EQ(read("game/json_g9/a9_0_112.json"), "its answer");
    EXPECT_EQ(read("game/UpdateCount.json"), "[[0],[2,0,2]]");
    EXPECT_EQ(read("game/game_levels_update.txt"), "version=2;\nfilename=p.zip\n");
    EXPECT_FALSE(fs::exists(root_ + "/game/old.json")) << "files of the older pack are gone";
    EXPECT_FALSE(fs::exists(root_ + "/game/json_g9/9_0_111.json"));
  }
  for (const auto& e : fs::directory_iterator(root_))
    EXPECT_EQ(e.path().filename().string().find(".game"), std::string::npos) << "left over: " << e.path();
}

TEST_F(PackUnzipTest, AFolderEntryAfterItsFilesAndNoFolderEntriesAtAllUnpack) {
  // The entries for a/b/ and a/ come when those folders already exist and must be accepted, and d/
  // has no entry at all.
  ASSERT_TRUE(unpack(makeZip({{"a/b/c.json", "c"}, {"a/b/", ""}, {"a/", ""}, {"d/e.tmx", "e", true}}))) << why_;
  EXPECT_EQ(read("game/a/b/c.json"), "c");
  EXPECT_EQ(read("game/d/e.tmx"), "e");
}

TEST_F(PackUnzipTest, HostileArchivesChangeNothingInsideOrOutsideTheFolder) {
  // Two MiB of zeros shrink to a tiny fraction when compressed, which is what the ratio case
  // needs.
  const std::string zeros(2 << 20, '\0');
  const std::string good = makeZip({{"x.json", "fine"}});
  struct Case {
    const char* what;
    std::string zip;
  };
  // Several cases begin with a valid entry, so a refusal must also leave no trace of what came
  // before the bad one. The name with a NUL passes its length of 15, since a plain literal would
  // end at the NUL. Mode 0120777 marks a symbolic link and 0100644 an ordinary file. Cutting ten
  // bytes from the end damages the closing record of the archive, which is at least 22 bytes long.
  const std::vector<Case> cases = {
      {"climbing name", makeZip({{"ok.json", "1"}, {"../outside.txt", "overwritten"}})},
      {"climbing inside a path", makeZip({{"a/../../outside.txt", "overwritten"}})},
      {"absolute name", makeZip({{"/tmp/tessera-zip-slip.txt", "x"}})},
      {"drive letter", makeZip({{"C:\\x.txt", "x"}})},
      {"backslash climb", makeZip({{"..\\outside.txt", "x"}})},
      {"dot part", makeZip({{"./a.json", "x"}})},
      {"name with a NUL", makeZip({{std::string("a.json\0/../../x", 15), "x"}})},
      {"a link", makeZip({{"link", root_, false, 0120777}})},
      {"a link then a file through it", makeZip({{"link", root_, false, 0120777}, {"link/outside.txt", "x"}})},
      {"a huge declared size", makeZip({{"big.json", "small", false, 0100644, int64_t(3) << 30}})},
      {"a zip bomb's ratio", makeZip({{"bomb.json", zeros, true}})},
      {"more data than declared", makeZip({{"a.json", "twelve bytes", false, 0100644, 4}})},
      {"a damaged checksum half-way", makeZip({{"first.json", "1"}, {"second.json", "2", false, 0100644, -1, true}})},
      {"a truncated archive", good.substr(0, good.size() - 10)},
      {"a truncated entry", makeZip({{"a.json", std::string(5000, 'a'), true}, {"b.json", "b"}}).substr(0, 40)},
      {"not an archive", "version=3;"},
  };
  // One snapshot serves all cases, because none may change anything, and it would also reveal a
  // leftover working folder beside "game".
  const auto before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(unpack(c.zip));
    EXPECT_FALSE(why_.empty());
    EXPECT_EQ(snapshot(), before);
  }
  // The snapshot covers only the test's own root, so the targets of the absolute name and the
  // drive letter are looked up separately.
  EXPECT_FALSE(fs::exists("/tmp/tessera-zip-slip.txt"));
  EXPECT_FALSE(fs::exists("/x.txt"));
}

TEST_F(PackUnzipTest, TheCapIsTheSumOfTheDeclaredSizes) {
  UnpackOptions options;
  // The limit itself is still allowed: 5 + 5 = 10 bytes pass, and 5 + 6 = 11 are refused although
  // each file alone would fit.
  options.limits.maxTotalBytes = 10;
  EXPECT_TRUE(unpack(makeZip({{"a", "12345"}, {"b", "12345"}}), options)) << why_;
  EXPECT_FALSE(unpack(makeZip({{"a", "12345"}, {"b", "123456"}}), options));
  EXPECT_EQ(read("game/a"), "12345") << "the refused pack left the accepted one in place";
  // Level files compress well, but nowhere near a bomb's ratio.
  std::string level;
  // The fixed seed makes the same text on each run, and unsigned arithmetic wraps by definition.
  // The text grows to about 1.5 MiB of digits and punctuation and is unpacked with the default
  // limits.
  uint32_t seed = 7;
  while (level.size() < (3u << 19)) {
    seed = seed * 1103515245u + 12345u;
    level += "\"" + std::to_string((seed >> 8) % 9) + ":" + std::to_string((seed >> 16) % 9) + ":4:0\",";
  }
  EXPECT_TRUE(unpack(makeZip({{"big.json", level, true}}))) << why_;
}

TEST(PackEntryNames, OnlyNamesThatStayInsideAreSafe) {
  // Two dots inside a longer part, as in x..y, are an ordinary name, and a trailing slash marks a
  // folder.
  for (const char* ok : {"a.json", "json_g9/9_0_111.json", "a/b/", "starLinkMap5_0.json", "x..y"})
    EXPECT_TRUE(ns_common::IsSafeEntryName(ok)) << ok;
  // Each part between slashes is judged by itself, so a/../ is refused although it would end up
  // inside the folder. Empty parts, single dots, colons and backslashes are refused as well.
  for (const char* bad : {"", "/", "/x", "../x", "a/../b", "a//b", "./a", "a/.", "C:x", "a\\b", "..", "a/../"})
    EXPECT_FALSE(ns_common::IsSafeEntryName(bad)) << bad;
}

}  // namespace
