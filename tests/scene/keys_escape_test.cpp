// One rule for Escape in every game: over the bare game it opens the pause menu where the game
// has one; over a dialog it closes the top one as its continue or cancel button does; it never
// throws a game away without asking. A table of game × state → what Escape does, through the
// driver; and Sudoku's tool tips, which a key press does not wait for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_session.h"

namespace {

using tessera_test::DriverSession;

bool ok(const rapidjson::Document& d) { return d.HasMember("ok") && d["ok"].IsBool() && d["ok"].GetBool(); }

bool shown(DriverSession& app, const std::string& name) {
  auto r = app.send("find " + name);
  return r["found"].IsObject() && r["found"]["visible"].GetBool();
}

struct EscapeCase {
  const char* label;
  std::vector<std::string> setup;  // driver commands that bring the game to the state
  const char* game;                // a node that shows the game is still open
  const char* first;               // shown after the first Escape ("" : the game was left)
  const char* gone;                // not shown after the first Escape ("" : no check)
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.label; }

class KeysEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(KeysEscape, EscapeDoesWhatTheRuleSays) {
  const EscapeCase& c = GetParam();
  DriverSession app({"--locale", "en_US", "--seed", "7"});
  for (const auto& line : c.setup) ASSERT_TRUE(ok(app.send(line))) << line;
  ASSERT_TRUE(shown(app, c.game)) << "set-up";
  ASSERT_TRUE(ok(app.send("back")));
  ASSERT_TRUE(ok(app.send("wait 2")));
  if (std::string(c.first).empty()) {
    EXPECT_FALSE(shown(app, c.game)) << "the game is left";
  } else {
    EXPECT_TRUE(shown(app, c.game)) << "the game stays";
    EXPECT_TRUE(shown(app, c.first));
  }
  if (*c.gone) {
    EXPECT_FALSE(shown(app, c.gone));
  }
  app.finish();
}

const std::vector<std::string> kSudoku = {"setkv sodu_guide_9 bool true", "sudoku-level 2 0 1", "wait 2"};
const std::vector<std::string> kQuiz = {"arithmetic-play 1", "frames 2", "tap 360 640", "frames 2"};
const std::vector<std::string> kBlocks = {"setkv stf_isGuide bool false", "blocks-open", "wait 1"};
const std::vector<std::string> kStar = {"starlink-pass 1 2", "wait 1"};
const std::vector<std::string> kHex = {"setkv pjlbx_game_guide bool false", "hex-pass 1 2", "wait 1"};

std::vector<std::string> with(std::vector<std::string> base, std::vector<std::string> more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

INSTANTIATE_TEST_SUITE_P(
    EveryGame, KeysEscape,
    ::testing::Values(
        EscapeCase{"sudoku_board_pauses", kSudoku, "Normal9LayerName", "PauseLayer", ""},
        EscapeCase{"sudoku_pause_continues", with(kSudoku, {"key p", "frames 30"}), "Normal9LayerName",
                   "Normal9LayerName", "PauseLayer"},
        EscapeCase{"quiz_round_pauses", kQuiz, "pauseButton", "PopupLayer", ""},
        EscapeCase{"quiz_pause_resumes", with(kQuiz, {"back", "frames 2"}), "pauseButton", "pauseButton",
                   "PopupLayer"},
        EscapeCase{"blocks_board_pauses", kBlocks, "FreeScene", "PauseLayer", ""},
        EscapeCase{"blocks_pause_continues", with(kBlocks, {"back", "wait 0.3"}), "FreeScene", "FreeScene",
                   "PauseLayer"},
        EscapeCase{"starlink_pass_pauses", kStar, "star_link_game_layer", "star_link_stop_layer", ""},
        EscapeCase{"starlink_pause_continues", with(kStar, {"back", "frames 2"}), "star_link_game_layer",
                   "star_link_game_layer", "star_link_stop_layer"},
        EscapeCase{"hex_pass_pauses", kHex, "pjlbx_game_layer", "returnLayer", ""},
        EscapeCase{"hex_pause_continues", with(kHex, {"back", "frames 30"}), "pjlbx_game_layer",
                   "pjlbx_game_layer", "returnLayer"},
        EscapeCase{"hex_tutorial_asks", {"hex-pass 1 1", "wait 1"}, "pjlbx_game_layer", "returnLayer", ""},
        EscapeCase{"plusone_board_leaves_and_keeps_the_game",
                   {"setkv bestScoreADDONE int 1", "plusone-board 1,3,5,2,4,2,4,1,3,5,3,5,2,4,1,4,1,3,5,2,5,2,4,1,3,4 12",
                    "wait 1.2"},
                   "ClickMeAddOneLayer", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Each game's pause menu (click plus one: its guide) tells the player its keys, in every language.
TEST(KeysEscapeHelp, ThePauseMenusNameTheKeys) {
  struct Where {
    std::vector<std::string> open;
    const char* game;
  };
  const std::vector<Where> places = {
      {with(kBlocks, {"back", "wait 0.3"}), "blocks"},
      {with(kStar, {"back", "frames 2"}), "star link"},
      {with(kHex, {"back", "frames 30"}), "hex"},
      {{"plusone-open", "wait 1.5"}, "plus one guide"},
  };
  for (const char* locale : {"en_US", "zh_CN", "ja_JP"}) {
    DriverSession app({"--locale", locale, "--seed", "7"});
    for (const auto& w : places) {
      SCOPED_TRACE(std::string(locale) + " " + w.game);
      for (const auto& line : w.open) ASSERT_TRUE(ok(app.send(line))) << line;
      auto hint = app.send("find KeysHint");
      ASSERT_TRUE(hint["found"].IsObject());
      EXPECT_TRUE(hint["found"]["visible"].GetBool());
      const std::string text = hint["found"]["text"].GetString();
      EXPECT_NE(text.find("Esc"), std::string::npos) << text;
      EXPECT_TRUE(text.find("Enter") != std::string::npos || text.find("回车") != std::string::npos) << text;
    }
    app.finish();
  }
}

// Leaving click plus one with Escape keeps its game: it comes back as it was.
TEST(KeysEscapePlusOne, TheGameLeftWithEscapeComesBack) {
  DriverSession app({"--locale", "en_US", "--seed", "7"});
  const std::string board = "1,3,5,2,4,2,4,1,3,5,3,5,2,4,1,4,1,3,5,2,5,2,4,1,3,4";
  for (const char* line : {"setkv bestScoreADDONE int 1", "wait 0.1"}) ASSERT_TRUE(ok(app.send(line)));
  ASSERT_TRUE(ok(app.send("plusone-board " + board + " 12")));
  ASSERT_TRUE(ok(app.send("wait 1.2")));
  auto before = app.send("plusone-state");
  ASSERT_TRUE(ok(app.send("back")));
  ASSERT_TRUE(ok(app.send("wait 1.2")));
  ASSERT_FALSE(shown(app, "ClickMeAddOneLayer"));
  ASSERT_TRUE(ok(app.send("plusone-open")));
  ASSERT_TRUE(ok(app.send("wait 1.2")));
  auto after = app.send("plusone-state");
  EXPECT_EQ(DriverSession::toJson(after["state"]["board"]), DriverSession::toJson(before["state"]["board"]));
  EXPECT_EQ(after["state"]["score"].GetInt(), 12);
  app.finish();
}

}  // namespace
