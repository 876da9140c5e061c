// Star link's screens depend one way: the game, the selection screens and the shop build on what
// common/ shares, and common/ names none of them (it opens them through the makers the game's
// registration hands it, and hears of a reward through its caller). The selection screens and
// the game name each other neither; the game opens the shop over itself. Only the game's own
// folder (the registration, the driver commands) sees every screen. A folder that reached up or
// sideways would tie every screen to every other again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/source_includes.h"

namespace {

namespace fs = std::filesystem;

TEST(StarLinkScreenFolders, CommonNamesNoScreenAboveIt) {
  const fs::path game = fs::path(TESSERA_SOURCE_DIR) / "games/starlink";
  const std::vector<std::string> includes = tessera_test::QuotedIncludesOf(game / "common");
  ASSERT_FALSE(includes.empty()) << "no sources read from " << (game / "common");
  for (const std::string& include : includes)
    for (const char* above : {"games/starlink/game/", "games/starlink/select/", "games/starlink/shop/",
                              "games/starlink/starlink_game.h", "games/starlink/star_driver_commands.h"})
      EXPECT_EQ(include.find(above), std::string::npos) << include;
}

TEST(StarLinkScreenFolders, TheScreensNameNoScreenBesideThem) {
  const fs::path game = fs::path(TESSERA_SOURCE_DIR) / "games/starlink";
  const std::string registration = "games/starlink/starlink_game.h", commands = "games/starlink/star_driver_commands.h";
  tessera_test::ExpectFoldersNameNone(game, {
      {"game", {"games/starlink/select/", registration, commands}},
      {"select", {"games/starlink/game/", "games/starlink/shop/", registration, commands}},
      {"shop", {"games/starlink/game/", "games/starlink/select/", registration, commands}},
  });
}

}  // namespace
