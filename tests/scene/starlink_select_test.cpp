// Star link's level and pass selection through the driver: the menu's way in, the first choice
// starting the tutorial, locked difficulties and their unlocking, pass pages and the stored page,
// and a pass whose map cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "empty_list_note_check.h"
#include "starlink_session.h"

namespace {

using startest::StarSession;

// The centre of the first node in the running scene's tree showing picture, or false.
bool FindPicture(StarSession& s, const std::string& picture, float& x, float& y) {
  rapidjson::Document d = s.send("tree");
  std::function<bool(const rapidjson::Value&)> walk = [&](const rapidjson::Value& n) {
    if (n["picture"].GetString() == picture && n["visible"].GetBool()) {
      const auto& box = n["box"];
      x = box[0].GetFloat() + box[2].GetFloat() / 2;
      y = box[1].GetFloat() + box[3].GetFloat() / 2;
      return true;
    }
    for (const auto& c : n["children"].GetArray())
      if (walk(c)) return true;
    return false;
  };
  return walk(d["tree"]);
}

std::string PictureOf(StarSession& s, const std::string& name) {
  rapidjson::Document d = s.send("find " + name);
  return d["found"].IsObject() ? d["found"]["picture"].GetString() : "";
}

TEST(StarLinkSelect, TheFirstChoiceStartsTheTutorialAndLaterOnesTheList) {
  StarSession s;
  s.ok("wait 1");
  float x = 0, y = 0;
  ASSERT_TRUE(FindPicture(s, "MoreGameStartScene/shudu_LinePuzzle.png", x, y));
  s.ok("tap " + StarSession::num(x) + " " + StarSession::num(y));
  s.ok("wait 1");
  ASSERT_TRUE(s.exists("star_link_choose_level_layer"));
  EXPECT_EQ(s.text("AtlasLabel_passNum_0"), "/50");
  // Difficulties 3 and 4 are locked and show no counts.
  EXPECT_EQ(PictureOf(s, "star_level_btn_3"), "starLinkChooseLevelLayer/vantorChallenge.png");
  EXPECT_FALSE(s.exists("AtlasLabel_passNum_3"));
  EXPECT_FALSE(s.exists("Image_10_4"));
  ASSERT_TRUE(s.tapNode("star_level_btn_4"));
  s.ok("wait 1");
  EXPECT_TRUE(s.exists("star_link_choose_level_layer"));
  // The very first choice, whatever difficulty, is the tutorial.
  ASSERT_TRUE(s.tapNode("star_level_btn_1"));
  s.ok("wait 1");
  EXPECT_TRUE(s.state().guide);
  EXPECT_FALSE(s.kvBool("star_link_is_first_play"));
  ASSERT_TRUE(s.tapNode("star_btn_skip"));
  s.ok("wait 1");
  ASSERT_TRUE(s.exists("star_link_choose_pass_layer"));
  EXPECT_EQ(PictureOf(s, "star_pass_title"), "starLinkPassLayer/medium.png");
  s.ok("back");
  s.ok("wait 1");
  ASSERT_TRUE(s.tapNode("star_level_btn_0"));
  s.ok("wait 1");
  EXPECT_TRUE(s.exists("star_link_choose_pass_layer"));
  EXPECT_EQ(PictureOf(s, "star_pass_title"), "starLinkPassLayer/easy.png");
  s.ok("back");
  s.ok("wait 1");
  s.ok("back");
  s.ok("wait 1");
  EXPECT_TRUE(FindPicture(s, "MoreGameStartScene/shudu_LinePuzzle.png", x, y));
  EXPECT_EQ(s.finish(), 0);
}

TEST(StarLinkSelect, TheBackKeyOfTheLevelsReadsThisGamesOwnPopupFlag) {
  StarSession s;
  // The hex tangram's popup flag left set must not hold the back key here.
  s.ok("setkv pjlbx_has_popup_layer bool true");
  s.ok("starlink-levels");
  s.ok("frames 2");
  s.ok("back");
  s.ok("wait 1");
  EXPECT_FALSE(s.exists("star_link_choose_level_layer"));
  float x = 0, y = 0;
  EXPECT_TRUE(FindPicture(s, "MoreGameStartScene/shudu_LinePuzzle.png", x, y));
  EXPECT_EQ(s.finish(), 0);
}

TEST(StarLinkSelect, PagesOfThirtyTheStoredPageAndStartingAPass) {
  StarSession s;
  // A page stored by the other game's longer list is clamped to this list's last page.
  s.ok("setkv choose_pass_cur_page_1 int 4");
  s.ok("setkv star_link_has_pass_num_0 int 2");
  s.ok("starlink-passes 1");
  s.ok("frames 2");
  EXPECT_EQ(PictureOf(s, "img_cur_page_1"), "starLinkPassLayer/curPage.png");
  EXPECT_TRUE(s.exists("pass_button_50"));
  EXPECT_FALSE(s.exists("pass_button_51"));
  EXPECT_EQ(PictureOf(s, "pass_button_1"), "starLinkPassLayer/hadChallenge.png");
  EXPECT_EQ(PictureOf(s, "pass_button_3"), "starLinkPassLayer/canChallenge.png");
  EXPECT_EQ(PictureOf(s, "pass_button_4"), "starLinkPassLayer/noChallenge.png");
  // A swipe right goes back to the first page and stores it.
  s.ok("drag 200 600 500 600 10");
  s.ok("wait 0.5");
  EXPECT_EQ(s.kvInt("choose_pass_cur_page_1"), 0);
  EXPECT_EQ(PictureOf(s, "img_cur_page_0"), "starLinkPassLayer/curPage.png");
  // A locked pass does nothing; the next one starts.
  ASSERT_TRUE(s.tapNode("pass_button_4"));
  s.ok("wait 1");
  EXPECT_TRUE(s.exists("star_link_choose_pass_layer"));
  ASSERT_TRUE(s.tapNode("pass_button_3"));
  s.ok("wait 1");
  EXPECT_EQ(s.state().pass, 3);
  EXPECT_EQ(s.kvInt("star_last_choose_pass"), 2);
  EXPECT_EQ(s.kvInt("star_last_choose_level"), 0);
  EXPECT_EQ(s.finish(), 0);
}

TEST(StarLinkSelect, WinningThePassTwentyOfHardOpensTheNextDifficulty) {
  StarSession s;
  s.ok("setkv star_link_has_pass_num_2 int 19");
  s.openPass(3, 20);
  const auto st = s.state();
  for (const auto& road : st.roads)
    if (road.present) s.drawRoad(road.solution);
  EXPECT_EQ(s.kvInt("star_link_open_level"), 3);
  EXPECT_EQ(s.kvInt("star_link_has_pass_num_2"), 20);
  s.ok("starlink-levels");
  s.ok("frames 2");
  EXPECT_EQ(PictureOf(s, "star_level_btn_3"), "starLinkChooseLevelLayer/vantorChallengeOpen.png");
  EXPECT_EQ(s.text("AtlasLabel_finishNum_2"), "20");
  EXPECT_EQ(PictureOf(s, "star_level_btn_4"), "starLinkChooseLevelLayer/btnHardestLock.png");
  EXPECT_EQ(s.finish(), 0);
}

TEST(StarLinkSelect, APassWhoseMapCannotBeReadKeepsTheList) {
  StarSession s;
  // Maps from a package whose file is damaged after the list counted its passes.
  const std::filesystem::path pack = std::filesystem::path(s.dataDir()) / "starLink_update";
  std::filesystem::create_directories(pack);
  std::filesystem::copy_file(std::filesystem::path(TESSERA_SOURCE_DIR) / "content/levels/starlink/starLinkMap5.json",
                             pack / "starLinkMap5.json");
  s.ok("setkv star_link_had_updated bool true");
  s.ok("starlink-passes 1");
  s.ok("frames 2");
  std::ofstream(pack / "starLinkMap5.json", std::ios::trunc) << "{\"damaged\":";
  s.send("host");
  ASSERT_TRUE(s.tapNode("pass_button_1"));
  s.ok("wait 1");
  EXPECT_TRUE(s.exists("star_link_choose_pass_layer"));
  EXPECT_NE(s.sendRaw("host").find("This pass cannot be opened"), std::string::npos);
  EXPECT_FALSE(s.send("starlink-pass 1 1")["ok"].GetBool());
  EXPECT_EQ(s.finish(), 1);  // the refused command is the one failure
}

// Damaged stored numbers: counts beyond what the files hold, a hint count at the top of int. The
// screens show them within their meaning and a purchase saturates.
TEST(StarLinkSelect, DamagedCountsShowWithinWhatTheFilesHold) {
  StarSession s;
  s.ok("setkv star_link_pass_num_1 int 1000000");
  s.ok("setkv star_link_has_pass_num_0 int 2147483647");
  s.ok("setkv star_link_pass_num_2 int -40");
  s.ok("setkv star_link_open_level int -7");
  s.ok("starlink-levels");
  s.ok("frames 2");
  EXPECT_EQ(s.text("AtlasLabel_passNum_0"), "/50") << "the built-in file holds 50";
  EXPECT_EQ(s.text("AtlasLabel_finishNum_0"), "50");
  EXPECT_EQ(s.text("AtlasLabel_passNum_1"), "/0");
  EXPECT_EQ(PictureOf(s, "star_level_btn_3"), "starLinkChooseLevelLayer/vantorChallenge.png");
  s.ok("starlink-passes 1");
  s.ok("frames 2");
  EXPECT_TRUE(s.exists("pass_button_50"));
  EXPECT_FALSE(s.exists("pass_button_51"));
  // Hints at INT_MAX - 5: twelve more stay at INT_MAX, never negative.
  s.ok("setkv star_link_hint_num int 2147483642");
  s.ok("starlink-gold 100");
  s.openPass(1, 1);
  ASSERT_TRUE(s.tapNode("star_btn_shop"));
  ASSERT_TRUE(s.tapNode("star_shop_buy_82"));
  EXPECT_EQ(s.kvInt("star_link_hint_num"), 2147483647);
  EXPECT_EQ(s.state().hints, 2147483647);
  s.ok("setkv star_link_hint_num int -3");
  ASSERT_TRUE(s.tapNode("star_shop_buy_81"));
  EXPECT_EQ(s.state().hints, 0) << "no gold left: nothing bought, and -3 reads as none";
  EXPECT_EQ(s.finish(), 0);
}

// A difficulty without passes, whether its stored count says none or the pack in use holds none
// of its size: the list shows no pass button and no page dots, only its note, and keeps its way
// back and its tutorial.
TEST(StarLinkSelect, ADifficultyWithoutPassesShowsItsNoteAndNoPassButton) {
  struct Case {
    const char* why;
    std::vector<std::string> setup;
    int level;
  };
  const std::vector<Case> cases = {
      {"a pack without passes of the size", {"setkv star_link_had_updated bool true"}, 1},
      {"a stored count of none", {"setkv star_link_pass_num_2 int 0"}, 2},
      {"a damaged stored count", {"setkv star_link_pass_num_3 int -40"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    StarSession s;
    for (const std::string& line : c.setup) s.ok(line);
    s.ok("starlink-passes " + std::to_string(c.level));
    s.ok("frames 2");
    EXPECT_FALSE(s.exists("pass_button_1"));
    EXPECT_FALSE(s.exists("img_cur_page_0"));
    rapidjson::Document note = s.send("find star_pass_empty");
    ASSERT_TRUE(note["found"].IsObject());
    EXPECT_TRUE(note["found"]["visible"].GetBool());
    EXPECT_EQ(std::string(note["found"]["text"].GetString()).rfind("No passes here yet", 0), 0u);
    // Where the first pass would be, a tap opens nothing.
    s.ok("tap 120 900");
    s.ok("wait 1");
    EXPECT_TRUE(s.exists("star_link_choose_pass_layer"));
    EXPECT_TRUE(s.exists("star_pass_help"));
    ASSERT_TRUE(s.tapNode("star_pass_return"));
    s.ok("wait 1");
    EXPECT_FALSE(s.exists("star_link_choose_pass_layer"));
    EXPECT_EQ(s.finish(), 0);
  }
  // In every language the note's two texts stay on the screen, below the title and the buttons
  // at the top, the headline above the detail, however either wraps.
  for (const char* locale : {"en_US", "zh_CN", "ja_JP"}) {
    SCOPED_TRACE(locale);
    StarSession s({"--locale", locale});
    s.ok("setkv star_link_had_updated bool true");
    s.ok("starlink-passes 1");
    s.ok("frames 2");
    tessera_test::ExpectEmptyListNoteLaidOut(s, "star_pass_empty", "star_pass_empty_detail", 1000);
    EXPECT_EQ(s.finish(), 0);
  }
}

}  // namespace
