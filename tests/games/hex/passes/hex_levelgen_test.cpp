// The command that regenerates content/levels/hex gives back exactly the committed files, so a
// change to the generator cannot silently change shipped passes (best times and unlocked passes
// belong to pass numbers).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> readTree(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), root).string()] = bytes.str();
  }
  return files;
}

int run(const std::string& args) {
  const int status = std::system((std::string("'") + LEVELGEN_PATH + "' " + args + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HexLevelTool, RegeneratesEveryShippedPassByteForByte) {
  const fs::path out = fs::temp_directory_path() / ("tessera_hexgen_" + std::to_string(getpid()));
  fs::remove_all(out);
  ASSERT_EQ(run("hex --jobs 2 --quiet --out '" + out.string() + "'"), 0);
  const auto made = readTree(out);
  const auto shipped = readTree(fs::path(TESSERA_SOURCE_DIR) / "content/levels/hex");
  fs::remove_all(out);
  EXPECT_EQ(made.size(), 4u * 60 + 2);  // the passes and the two tile set pictures
  EXPECT_EQ(made.size(), shipped.size());
  for (const auto& [name, bytes] : shipped) {
    auto it = made.find(name);
    ASSERT_NE(it, made.end()) << name << " is no longer made";
    EXPECT_EQ(it->second, bytes) << name << " differs";
  }
}

TEST(HexLevelTool, RefusesBadArguments) {
  EXPECT_EQ(run("hex"), 2);
  EXPECT_EQ(run("hex --out /tmp/x --jobs 0"), 2);
  EXPECT_EQ(run("hex --out /tmp/x --bogus"), 2);
}

}  // namespace
