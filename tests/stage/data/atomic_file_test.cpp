// Replacing a file whole: the new bytes with the mode asked for, or, on any failure (a full
// disk above all), the old file exactly as it was and nothing left beside it.
#include "stage/data/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "temp_dir.h"
#include "tests/support/child_process.h"
#include "tests/support/full_filesystem.h"

namespace {

using stage::writeFileAtomically;

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(AtomicFile, ReplacesTheFileWithTheModeAskedForAndLeavesNothingBeside) {
  stagetest::TempDir dir;
  const std::string path = dir.file("id");
  const mode_t before = umask(022);
  // A part a crash left, open to everyone: the new file must not inherit its mode.
  std::ofstream(path + ".part") << "left by a crash";
  chmod((path + ".part").c_str(), 0666);
  std::ofstream(path) << "old";
  auto w = writeFileAtomically(path, "new bytes", 0600);
  EXPECT_TRUE(w.ok) << w.why();
  EXPECT_EQ(readBytes(path), "new bytes");
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  // Empty bytes make an empty file, which is a file too.
  EXPECT_TRUE(writeFileAtomically(path, "").ok);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  umask(before);
}

TEST(AtomicFile, AFailedStepIsNamedAndTheOldFileStays) {
  stagetest::TempDir dir;
  // No folder to write into.
  auto w = writeFileAtomically(dir.file("missing/file"), "x");
  EXPECT_FALSE(w.ok);
  EXPECT_FALSE(w.replaced);
  EXPECT_STREQ(w.step, "open");
  EXPECT_EQ(w.error, ENOENT);
  // A folder in the way of the rename.
  const std::string path = dir.file("busy");
  std::filesystem::create_directories(path + "/inside");
  w = writeFileAtomically(path, "x");
  EXPECT_FALSE(w.ok);
  EXPECT_STREQ(w.step, "rename");
  EXPECT_NE(w.why().find("rename: "), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

// In a child of its own, since the filesystem is filled in a mount namespace of the child's.
std::string checkOnAFullFilesystem(const std::string& dir) {
  std::ostringstream wrong;
  const std::string old = dir + "/adsinfo1.txt";
  {
    std::ofstream(old, std::ios::binary) << "version:5;order:0;item:a,b,,0;";
  }
  tessera_test::FullFilesystem full(dir);
  if (!full.ok()) return "no full filesystem: " + full.why();
  struct Case {
    const char* name;
    std::string path;
    size_t size;
  };
  const Case cases[] = {{"a small file over an old one", old, 40},
                        {"a large file over an old one", old, 300000},
                        {"a new file", dir + "/fresh.txt", 100}};
  for (const auto& c : cases) {
    const bool existed = std::filesystem::exists(c.path);
    const std::string before = readBytes(c.path);
    const auto w = writeFileAtomically(c.path, std::string(c.size, 'n'));
    if (w.ok || w.replaced) wrong << c.name << ": answered success; ";
    if (w.error != ENOSPC && w.error != EFBIG) wrong << c.name << ": " << w.why() << "; ";
    if (std::filesystem::exists(c.path) != existed || readBytes(c.path) != before)
      wrong << c.name << ": the old file changed; ";
    if (std::filesystem::exists(c.path + ".part")) wrong << c.name << ": a part was left; ";
  }
  full.makeRoom();
  const auto w = writeFileAtomically(old, "version:6;");
  if (!w.ok || readBytes(old) != "version:6;") wrong << "no write once there is room: " << w.why() << "; ";
  return wrong.str();
}

TEST(AtomicFile, OnAFullFilesystemTheOldFileIsKeptWhole) {
  stagetest::TempDir dir;
  EXPECT_EQ(tessera_test::runInChild([&] { return checkOnAFullFilesystem(dir.path()); }), "");
}

}  // namespace
