/*
 * Checks how FileUtils turns a name into a path and reads the content behind it. Set-up builds a
 * small resource tree in a temporary folder and gives its root to a FileUtils object of the test's
 * own, so only the check of the default writable folder touches the shared instance. Tests that
 * look up names set the search list first, because its order decides which of two equally named
 * files is found. The last test repeats such look-ups from several threads while the list is being
 * replaced.
 */
#include "stage/data/file_utils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace {

using stage::FileUtils;

// Creates the missing parent folders first, because an output stream would not. The stream is a
// temporary, so the file is closed and complete when the function returns.
void writeFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// root/ holds lang/ and pub/ folders that share some names, as the app's resources do.
class FileUtilsTest : public ::testing::Test {
 protected:
  // Both copies of title.png hold different text, so the content tells which folder was used. The
  // JSON file gets an explicit length of 3 because its zero byte would otherwise end the string
  // after "a".
  void SetUp() override {
    writeFile(dir.file("res/lang/title.png"), "lang title");
    writeFile(dir.file("res/pub/title.png"), "pub title");
    writeFile(dir.file("res/pub/only_pub.json"), std::string("a\0b", 3));
    writeFile(dir.file("res/pub/sub/deep.txt"), "deep");
    writeFile(dir.file("res/at_root.txt"), "root");
    writeFile(dir.file("elsewhere/outside.txt"), "outside");
    files.setResourceRoot(dir.file("res"));
  }
  stagetest::TempDir dir;
  FileUtils files;
};

TEST_F(FileUtilsTest, TheFirstFolderOfTheListThatHoldsTheNameWins) {
  // One folder is given with a closing slash and one without; both forms have to work.
  files.setSearchPaths({"lang/", "pub"});
  EXPECT_EQ(files.fullPathFor("title.png"), dir.file("res/lang/title.png"));
  EXPECT_EQ(files.readText("title.png"), "lang title");
  EXPECT_EQ(files.fullPathFor("only_pub.json"), dir.file("res/pub/only_pub.json"));
  EXPECT_EQ(files.readText("sub/deep.txt"), "deep");
  EXPECT_EQ(files.fullPathFor("at_root.txt"), dir.file("res/at_root.txt"))
      << "the root itself comes after the list";

  // With the order reversed the same name must lead to the other file, so an answer found under
  // the old list may not be reused.
  files.setSearchPaths({"pub/", "lang/"});
  EXPECT_EQ(files.readText("title.png"), "pub title");
  EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"pub/", "lang/"}));
}

TEST_F(FileUtilsTest, AddedFoldersAreTriedAfterTheOthersAndAbsoluteFoldersWork) {
  files.setSearchPaths({"pub"});
  files.addSearchPath(dir.file("elsewhere"));
  EXPECT_EQ(files.readText("title.png"), "pub title");
  EXPECT_EQ(files.readText("outside.txt"), "outside");
  // The folder was added without a slash and reads back with one.
  EXPECT_EQ(files.searchPaths().back(), dir.file("elsewhere") + "/");
}

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyAre) {
  files.setSearchPaths({"pub/"});
  const std::string outside = dir.file("elsewhere/outside.txt");
  // The file lies outside the root and the search list, yet the absolute path comes back
  // unchanged.
  EXPECT_EQ(files.fullPathFor(outside), outside);
  EXPECT_TRUE(files.isFileExist(outside));
  EXPECT_EQ(files.readText(outside), "outside");
  EXPECT_FALSE(files.isFileExist(dir.file("elsewhere/missing.txt")));
}

TEST_F(FileUtilsTest, MissingNamesAreReportedAsMissing) {
  files.setSearchPaths({"lang/", "pub/"});
  EXPECT_EQ(files.fullPathFor("nothing.png"), "");
  EXPECT_EQ(files.fullPathFor(""), "");
  EXPECT_FALSE(files.isFileExist("nothing.png"));
  // The old content is there to show that a failed read empties the output and does not leave it
  // as it was.
  std::string out = "stale";
  EXPECT_FALSE(files.readFile("nothing.png", out));
  EXPECT_TRUE(out.empty());
  // pub/sub exists on disk, so this name fails because of what it is and not because it is absent.
  EXPECT_FALSE(files.readFile("sub", out)) << "a folder is not a readable file";
  EXPECT_EQ(files.readText("nothing.png"), "");
}

TEST_F(FileUtilsTest, WholeFilesAreReadByteForByte) {
  files.setSearchPaths({"pub/"});
  std::string out;
  ASSERT_TRUE(files.readFile("only_pub.json", out));
  EXPECT_EQ(out, std::string("a\0b", 3));
  // 3 MiB, with a zero byte in the middle: a read that stops at a zero or after one small buffer
  // would return too little.
  std::string big(3 << 20, 'q');
  big[12345] = '\0';
  writeFile(dir.file("res/pub/big.bin"), big);
  ASSERT_TRUE(files.readFile("big.bin", out));
  EXPECT_EQ(out, big);
}

TEST_F(FileUtilsTest, TheWritableDirEndsWithASlash) {
  files.setWritableDir(dir.file("data"));
  EXPECT_EQ(files.writableDir(), dir.file("data") + "/");
  files.setWritableDir(dir.file("data2/"));
  EXPECT_EQ(files.writableDir(), dir.file("data2/"));
  // No folder is set on the shared instance here, so this checks the one it chooses itself.
  const std::string& appDir = FileUtils::instance().writableDir();
  ASSERT_FALSE(appDir.empty());
  EXPECT_EQ(appDir.back(), '/');
}

TEST_F(FileUtilsTest, CreateDirectoryMakesTheParentsToo) {
  // None of the folders below the temporary one exist yet, so the whole chain has to be made.
  const std::string nested = dir.file("w/a/b/c");
  EXPECT_TRUE(FileUtils::createDirectory(nested));
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(FileUtils::createDirectory(nested + "/")) << "already there counts as success";
  EXPECT_FALSE(FileUtils::createDirectory(dir.file("res/at_root.txt/below")))
      << "a file in the way";
  EXPECT_FALSE(FileUtils::createDirectory(""));
}

TEST_F(FileUtilsTest, WorkersCanLookUpWhileTheListChanges) {
  files.setSearchPaths({"lang/", "pub/"});
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&] {
      while (!stop.load()) {
        std::string t = files.readText("title.png");
        // Either order of the list is a valid answer, but an empty text would mean that a
        // half-changed list was seen. The JSON file below is in pub/, which both lists contain, so
        // it must be found every time.
        if (t != "lang title" && t != "pub title") ++wrong;
        if (!files.isFileExist("only_pub.json")) ++wrong;
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    if (i % 2) files.setSearchPaths({"lang/", "pub/"});
    else files.setSearchPaths({"pub/", "lang/"});
  }
  // The workers loop until they see this flag, so it must be set before the joins. The count is
  // read only after all of them have ended.
  stop = true;
  for (auto& w : workers) w.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
