// The hex tangram's screens depend one way: the game and the selection screens build on what
// common/ shares and name neither each other nor anything above them; common/ names none of them
// (it opens them through the makers the game's registration hands it). Only the game's own
// folder (the registration, the driver commands) sees every screen. A folder that reached up or
// sideways would tie every screen to every other again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/source_includes.h"

namespace {

namespace fs = std::filesystem;

TEST(HexScreenFolders, EachFolderNamesNoScreenAboveOrBesideIt) {
  const fs::path game = fs::path(TESSERA_SOURCE_DIR) / "games/hex";
  const std::string registration = "games/hex/hex_", gamePart = "games/hex/game/", select = "games/hex/select/";
  const struct {
    const char* folder;
    std::vector<std::string> forbidden;
  } rules[] = {
      {"rules", {"games/hex/common/", gamePart, select, "games/hex/adapters/", registration, "stage/", "platform/"}},
      {"adapters", {"games/hex/common/", gamePart, select, registration}},
      {"common", {gamePart, select, registration}},
      {"game", {select, registration}},
      {"select", {gamePart, registration}},
  };
  for (const auto& rule : rules) {
    SCOPED_TRACE(rule.folder);
    const std::vector<std::string> includes = tessera_test::QuotedIncludesOf(game / rule.folder);
    ASSERT_FALSE(includes.empty()) << "no sources read from " << (game / rule.folder);
    for (const std::string& include : tessera_test::IncludesNaming(includes, rule.forbidden))
      ADD_FAILURE() << include;
  }
}

// The helper itself: a forbidden include is found by its path, not by a word inside it.
TEST(HexScreenFolders, TheIncludesAreReadByTheirPaths) {
  const std::vector<std::string> includes = {"a.cpp: games/hex/select/choose_pass_scene.h",
                                             "b.h: games/hex/common/pass_select_note.h", "c.cpp: stage/label.h"};
  EXPECT_EQ(tessera_test::IncludesNaming(includes, {"games/hex/select/"}),
            std::vector<std::string>{"a.cpp: games/hex/select/choose_pass_scene.h"});
  EXPECT_EQ(tessera_test::IncludesNaming(includes, {"stage/", "games/hex/common/"}),
            (std::vector<std::string>{"b.h: games/hex/common/pass_select_note.h", "c.cpp: stage/label.h"}));
  EXPECT_TRUE(tessera_test::IncludesNaming(includes, {"label.h"}).empty());
}

}  // namespace
