// Star link's screens depend one way: the game, the selection screens and the shop build on what
// common/ shares, and common/ names none of them (it opens them through the makers the game's
// registration hands it, and hears of a reward through its caller). A folder that reached up
// would tie every screen to every other again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The quoted includes of every source file of a folder, as "file: include".
std::vector<std::string> IncludesOf(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const size_t at = line.find("#include \"");
      if (at == std::string::npos) continue;
      const size_t start = at + 10, end = line.find('"', start);
      out.push_back(entry.path().filename().string() + ": " + line.substr(start, end - start));
    }
  }
  return out;
}

TEST(StarLinkScreenFolders, CommonNamesNoScreenAboveIt) {
  const fs::path game = fs::path(TESSERA_SOURCE_DIR) / "games/starlink";
  const std::vector<std::string> includes = IncludesOf(game / "common");
  ASSERT_FALSE(includes.empty()) << "no sources read from " << (game / "common");
  for (const std::string& include : includes)
    for (const char* above : {"games/starlink/game/", "games/starlink/select/", "games/starlink/shop/",
                              "games/starlink/starlink_game.h"})
      EXPECT_EQ(include.find(above), std::string::npos) << include;
}

}  // namespace
