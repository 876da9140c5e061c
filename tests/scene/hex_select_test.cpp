// Level and pass selection through the driver: locked, next and won passes, the treasure boxes
// and their rewards 1, 2 and 5, page swipes, the reward video and the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "empty_list_note_check.h"
#include "hex_session.h"

namespace {

using hextest::HexSession;

// Pass index i of the current page sits at column (i mod 20) mod 4, row (i mod 20) / 4.
void tapPass(HexSession& s, int number) {
  const int i = (number - 1) % 20;
  s.tap(145 * (i % 4) + 142.5f, 200 + 165 * (5 - i / 4));
}

TEST(HexSelect, TheStartMenuLeadsToTheLevelsAndALevelToItsPasses) {
  HexSession s;
  s.ok("frames 30");
  hextest::Pt button;
  ASSERT_TRUE(s.centreOfPicture("MoreGameStartScene/shudu_HexPuzzle.png", button));
  s.tap(button.x, button.y);
  s.ok("frames 60");
  ASSERT_TRUE(s.exists("pjlbx_choose_level_layer"));
  ASSERT_TRUE(s.tapNode("Button_hard"));
  s.ok("frames 60");
  EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));
  EXPECT_EQ(s.kvInt("pjlbx_choose_level"), 2);
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexSelect, BoxesPayOnceThenTheirPassStarts) {
  HexSession s;
  s.ok("setkv now_challenge_pass_0 int 20");
  s.ok("setkv pjlbx_game_hint_times int 0");
  s.ok("hex-passes 1");
  s.ok("frames 2");
  const struct {
    int pass, reward;
  } boxes[] = {{4, 1}, {12, 2}, {20, 5}};
  int hints = 0;
  for (const auto& box : boxes) {
    tapPass(s, box.pass);
    ASSERT_TRUE(s.exists("getBoxLayer")) << box.pass;
    EXPECT_EQ(s.kvInt("pjlbx_hint_add_num"), box.reward);
    ASSERT_TRUE(s.tapNode("Button_left"));
    hints += box.reward;
    EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), hints);
    EXPECT_TRUE(s.kvBool("pjlbx_is_open_box_1_" + std::to_string(box.pass)));
    EXPECT_FALSE(s.exists("getBoxLayer"));
  }
  // An opened box's button starts its pass.
  tapPass(s, 4);
  s.ok("frames 30");
  EXPECT_EQ(s.kvInt("pjlbx_choose_pass"), 3);
  EXPECT_TRUE(s.send("hex-state")["ok"].GetBool());
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexSelect, LockedPassesAndBoxesTakeNoPressAndPagesSwipe) {
  HexSession s;
  s.ok("setkv now_challenge_pass_0 int 2");
  s.ok("hex-passes 1");
  s.ok("frames 2");
  EXPECT_TRUE(s.exists("pjlbx_closed_box"));
  tapPass(s, 4);  // locked box pass
  s.ok("frames 30");
  EXPECT_FALSE(s.exists("getBoxLayer"));
  EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));
  tapPass(s, 5);  // locked
  s.ok("frames 30");
  EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));

  // A short swipe stays, a long one turns the page and remembers it.
  s.ok("drag 500 700 460 700 8");
  s.ok("frames 30");
  EXPECT_EQ(s.kvInt("choose_pass_cur_page_1", 0), 0);
  s.ok("drag 600 700 200 700 8");
  s.ok("frames 30");
  EXPECT_EQ(s.kvInt("choose_pass_cur_page_1"), 1);
  rapidjson::Document page = s.send("find pass_page_1");
  EXPECT_FLOAT_EQ(page["found"]["x"].GetFloat(), 0);
  s.ok("drag 200 700 600 700 8");
  s.ok("frames 30");
  EXPECT_EQ(s.kvInt("choose_pass_cur_page_1"), 0);
  // The next pass to play starts.
  tapPass(s, 3);
  s.ok("frames 30");
  EXPECT_TRUE(s.send("hex-state")["ok"].GetBool());
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexSelect, AWatchedVideoPaysAHintAndTheBackKeyClosesOnlyThePopup) {
  HexSession s;
  s.ok("setkv pjlbx_game_hint_times int 0");
  s.ok("hex-passes 1");
  s.ok("frames 2");
  ASSERT_TRUE(s.tapNode("VideoBtn"));
  s.ok("frames 3");
  ASSERT_TRUE(s.exists("getBoxLayer"));
  s.ok("back");
  s.ok("frames 2");
  EXPECT_FALSE(s.exists("getBoxLayer"));
  EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 0);

  ASSERT_TRUE(s.tapNode("VideoBtn"));
  s.ok("frames 3");
  ASSERT_TRUE(s.tapNode("Button_left"));
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 1);
  EXPECT_FALSE(s.kvBool("is_watch_video"));

  // A video closed early pays nothing.
  s.ok("answer video 1");
  ASSERT_TRUE(s.tapNode("VideoBtn"));
  s.ok("frames 3");
  EXPECT_FALSE(s.exists("getBoxLayer"));
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 1);

  // Back from the passes to the levels, and from the levels to the start menu.
  s.ok("back");
  s.ok("frames 40");
  EXPECT_TRUE(s.exists("pjlbx_choose_level_layer"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexSelect, AVideoWatchedOverABoxPaysAfterTheBoxAndTheOpenedBoxStopsAnimating) {
  HexSession s;
  s.ok("setkv now_challenge_pass_0 int 10");
  s.ok("setkv pjlbx_game_hint_times int 0");
  s.ok("hex-passes 1");
  s.ok("frames 2");
  ASSERT_TRUE(s.exists("pjlbx_box_animation"));
  tapPass(s, 4);
  ASSERT_TRUE(s.exists("getBoxLayer"));
  // The box popup's own video button.
  ASSERT_TRUE(s.tapNode("VideoBtn"));
  s.ok("frames 3");
  ASSERT_TRUE(s.tapNode("Button_left"));  // the box: 1 hint
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 1);
  s.ok("frames 3");
  ASSERT_TRUE(s.exists("getBoxLayer")) << "the video's reward shows once the box is closed";
  ASSERT_TRUE(s.tapNode("Button_left"));  // the video: 1 hint
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 2);
  s.ok("frames 3");
  EXPECT_FALSE(s.exists("getBoxLayer"));
  // Pass 4's box is open: its button shows the best time, no animation (pass 8's still plays).
  const std::vector<HexSession::Node> nodes = s.nodes();
  int boxes = 0;
  for (const HexSession::Node& n : nodes) boxes += n.name == "pjlbx_box_animation";
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexSelect, DamagedStoredNumbersShowWithinTheirMeaning) {
  HexSession s;
  // Counts far beyond the sixty files, a negative best time, hints at the top of an int.
  s.ok("setkv pjlbx_pass_num_1 int 1000000");
  s.ok("setkv now_challenge_pass_0 int 2147483647");
  s.ok("setkv pjlbx_min_pass_time_1_1 int -75");
  s.ok("setkv pjlbx_min_pass_time_1_2 int 2147483647");
  s.ok("setkv pjlbx_game_hint_times int 2147483647");
  s.ok("setkv choose_pass_cur_page_1 int 1");  // the middle page: all three pages hold buttons
  s.ok("hex-passes 1");
  s.ok("frames 2");
  EXPECT_TRUE(s.exists("pass_page_2"));
  EXPECT_FALSE(s.exists("pass_page_3")) << "no more pages than the sixty files fill";
  EXPECT_TRUE(s.exists("pass_button_60"));
  EXPECT_FALSE(s.exists("pass_button_61"));
  // Every pass shows won (the unlocked count is kept to the passes), with times never negative.
  const std::string tree = HexSession::toJson(s.ok("tree"));
  EXPECT_EQ(tree.find("canChallenge.png"), std::string::npos);
  EXPECT_EQ(tree.find("noChallenge.png"), std::string::npos);
  EXPECT_EQ(tree.find("\"text\":\"-"), std::string::npos);
  EXPECT_NE(tree.find("\"text\":\"99\""), std::string::npos) << "the longest time is shown as 99:59";
  // A box collected over the largest hint count keeps it, never wrapping below zero.
  tapPass(s, 24);
  ASSERT_TRUE(s.exists("getBoxLayer"));
  ASSERT_TRUE(s.tapNode("Button_left"));
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 2147483647);
  // The last pass of the list opens; the driver asks for no pass past the files.
  EXPECT_FALSE(s.send("hex-pass 1 61")["ok"].GetBool());
  s.ok("hex-pass 1 60");
  s.ok("frames 2");
  EXPECT_TRUE(s.send("hex-state")["ok"].GetBool());
  EXPECT_EQ(s.finish(), 1);  // the refused hex-pass
}

TEST(HexSelect, ADownloadedPackageCountsOnlyThePassesItsFolderHolds) {
  HexSession s;
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(s.dataDir()) / "hex_update";
  fs::create_directories(folder);
  // Easy announces two blocks (100 passes) but 90 files arrived; hard announces one block and
  // none arrived; medium announces nothing.
  std::ofstream(folder / "game_levels_update.txt") << "version=1.3\nupdatePassNum1=2\nupdatePassNum2=0\nupdatePassNum3=1\n";
  const fs::path packaged = fs::path(TESSERA_SOURCE_DIR) / "content/levels/hex/levelsLayer/pass";
  for (int pass = 1; pass <= 90; ++pass)
    fs::copy_file(packaged / ("1_" + std::to_string((pass - 1) % 60 + 1) + ".tmx"),
                  folder / ("1_" + std::to_string(pass) + ".tmx"));
  s.ok("setkv hex_update_updateGetData int 1");
  s.ok("hex-levels");
  s.ok("frames 2");
  EXPECT_EQ(s.kvInt("pjlbx_pass_num_1"), 80);
  EXPECT_TRUE(s.kvBool("pjlbx_pass_new_1"));
  EXPECT_TRUE(s.exists("img_new_update_0"));
  EXPECT_EQ(s.kvInt("pjlbx_pass_num_2", 60), 60);
  EXPECT_EQ(s.kvInt("pjlbx_pass_num_3", 60), 60);
  EXPECT_FALSE(s.kvBool("pjlbx_pass_new_3"));
  EXPECT_TRUE(s.kvBool("pjlbx_had_updated"));
  // Choosing the difficulty clears its mark; its new passes play from the update folder.
  ASSERT_TRUE(s.tapNode("Button_easy"));
  EXPECT_FALSE(s.kvBool("pjlbx_pass_new_1"));
  s.openPass(1, 75);
  EXPECT_TRUE(s.send("hex-state")["ok"].GetBool());
  EXPECT_EQ(s.finish(), 0);
}

// A difficulty without passes: a level pack in use that brought none of its files, or fewer than
// fill a page, whatever page was stored. The list shows no pass button and no page dots, only
// its note, and keeps its title and its way back.
TEST(HexSelect, ADifficultyWithoutPassesShowsItsNoteAndNoPassButton) {
  namespace fs = std::filesystem;
  struct Case {
    const char* why;
    int level, files;
    std::vector<std::string> setup;
  };
  const std::vector<Case> cases = {
      {"a pack without files of the difficulty", 1, 0, {}},
      {"a pack of fewer files than a page", 2, 19, {}},
      {"a stored page far past the list", 3, 0, {"setkv choose_pass_cur_page_3 int 7"}},
      {"a stored page below the list", 4, 0, {"setkv choose_pass_cur_page_4 int -2147483648"}},
  };
  const fs::path packaged = fs::path(TESSERA_SOURCE_DIR) / "content/levels/hex/levelsLayer/pass";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    HexSession s;
    const fs::path folder = fs::path(s.dataDir()) / "hex_update";
    fs::create_directories(folder);
    for (int pass = 1; pass <= c.files; ++pass) {
      const std::string name = std::to_string(c.level) + "_" + std::to_string(pass) + ".tmx";
      fs::copy_file(packaged / name, folder / name);
    }
    s.ok("setkv pjlbx_had_updated bool true");
    for (const std::string& line : c.setup) s.ok(line);
    s.ok("hex-passes " + std::to_string(c.level));
    s.ok("frames 2");
    ASSERT_TRUE(s.exists("pjlbx_choose_pass_layer"));
    EXPECT_FALSE(s.exists("pass_button_1"));
    EXPECT_FALSE(s.exists("pass_page_0"));
    EXPECT_FALSE(s.exists("img_cur_page_0"));
    rapidjson::Document note = s.send("find pjlbx_pass_empty");
    ASSERT_TRUE(note["found"].IsObject());
    EXPECT_TRUE(note["found"]["visible"].GetBool());
    EXPECT_EQ(std::string(note["found"]["text"].GetString()).rfind("No passes here yet", 0), 0u);
    // Where the first pass would be, a tap opens nothing; the driver opens no pass either.
    tapPass(s, 1);
    s.ok("frames 30");
    EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));
    EXPECT_FALSE(s.send("hex-pass " + std::to_string(c.level) + " 1")["ok"].GetBool());
    ASSERT_TRUE(s.tapNode("pjlbx_pass_return"));
    s.ok("frames 30");
    EXPECT_TRUE(s.exists("pjlbx_choose_level_layer"));
    EXPECT_EQ(s.finish(), 1);  // the refused hex-pass
  }
  // In every language the note's two texts stay on the screen, below the title and the buttons
  // at the top, the headline above the detail, however either wraps.
  for (const char* locale : {"en_US", "zh_CN", "ja_JP"}) {
    SCOPED_TRACE(locale);
    HexSession s({"--locale", locale});
    s.ok("setkv pjlbx_had_updated bool true");
    s.ok("hex-passes 1");
    s.ok("frames 2");
    tessera_test::ExpectEmptyListNoteLaidOut(s, "pjlbx_pass_empty", "pjlbx_pass_empty_detail", 1100);
    EXPECT_EQ(s.finish(), 0);
  }
}

}  // namespace
