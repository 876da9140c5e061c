// A star link pack from tessera-server to the pass list: announced on the day's first check,
// downloaded at the next opening, and applied at the one after; the announcement claims more
// passes than the pack holds, and the list counts only those it holds, which all play.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "packs_session.h"
#include "starlink_session.h"
#include "../framework/updates/zip_maker.h"

using packstest::kDay1;
using startest::StarSession;

namespace {
namespace fs = std::filesystem;

bool WaitForKey(StarSession& s, const std::string& key, int value) {
  for (int i = 0; i < 500; ++i) {
    if (s.kvInt(key, 0) == value) return true;
    s.ok("frames 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(PacksStarLink, AnAnnouncementAheadOfItsPackOpensOnlyThePassesThePackHolds) {
  packstest::PackService service;
  ASSERT_TRUE(service.up()) << "tessera-server did not start";
  // The shipped files and 50 more 5 x 5 passes (the shipped ones again stand in for new ones).
  const fs::path levels = service.scratch() / "levels";
  const fs::path shipped = fs::path(TESSERA_SOURCE_DIR) / "content/levels/starlink";
  fs::create_directories(levels);
  for (int n : {5, 6, 8, 9, 10})
    fs::copy_file(shipped / ("starLinkMap" + std::to_string(n) + ".json"), levels / ("starLinkMap" + std::to_string(n) + ".json"));
  fs::copy_file(shipped / "starLinkMap5.json", levels / "starLinkMap5_0.json");
  ASSERT_TRUE(packstest::BuildPack("starLink_update", "1.1", levels, service.content()));
  // An announcement that runs ahead of its pack.
  packstest::WriteText(service.content() / "kvl/starLink_update/game_levels_update.txt",
                       "version=1.1;\nfilename=starLink_update-1.1.zip\ncurPassNum_5=150\ncurPassNum_6=50\n"
                       "curPassNum_8=50\ncurPassNum_9=50\ncurPassNum_10=50\n");

  StarSession s(service.appArgs(kDay1));
  s.ok("starlink-levels");
  ASSERT_TRUE(WaitForKey(s, "starLink_update_updateflag", 1));
  s.ok("starlink-levels");
  ASSERT_TRUE(WaitForKey(s, "starLink_update_updateGetData", 1));
  s.ok("starlink-levels");
  s.ok("frames 2");
  EXPECT_EQ(s.kvInt("star_link_pass_num_1"), 100) << "150 announced, 100 held";
  EXPECT_EQ(s.kvInt("star_link_pass_num_2", 50), 50);
  EXPECT_TRUE(s.kvBool("star_link_had_updated"));
  // "0/100" stays on its plate, clear of the rounded ends.
  EXPECT_EQ(s.text("AtlasLabel_passNum_0"), "/100");
  const rapidjson::Document count = s.findNode("AtlasLabel_passNum_0"), plate = s.findNode("Image_10_0");
  ASSERT_TRUE(count.IsObject() && plate.IsObject());
  EXPECT_LE(count["box"][0].GetFloat() + count["box"][2].GetFloat(),
            plate["box"][0].GetFloat() + plate["box"][2].GetFloat() - 12);
  // The list builds the page shown and its neighbours: the last page holds the last pass.
  s.ok("setkv choose_pass_cur_page_1 int 3");
  s.ok("starlink-passes 1");
  s.ok("frames 2");
  EXPECT_TRUE(s.exists("pass_button_100"));
  EXPECT_FALSE(s.exists("pass_button_101"));
  s.openPass(1, 100);
  EXPECT_TRUE(s.send("starlink-state")["ok"].GetBool()) << "the last pass plays from the pack";
  EXPECT_EQ(s.finish(), 0);
}

// A pack without passes of a size: once a pack is in use every pass loads from it, so that size
// counts what the pack holds, none, instead of the count of the pack before.
TEST(PacksStarLink, ANewerPackWithoutPassesOfASizeCountsNoneOfThem) {
  packstest::PackService service;
  ASSERT_TRUE(service.up()) << "tessera-server did not start";
  const fs::path levels = service.scratch() / "levels";
  const fs::path shipped = fs::path(TESSERA_SOURCE_DIR) / "content/levels/starlink";
  fs::create_directories(levels);
  for (int n : {5, 6, 8, 9, 10})
    fs::copy_file(shipped / ("starLinkMap" + std::to_string(n) + ".json"), levels / ("starLinkMap" + std::to_string(n) + ".json"));
  fs::copy_file(shipped / "starLinkMap5.json", levels / "starLinkMap5_0.json");
  ASSERT_TRUE(packstest::BuildPack("starLink_update", "1.1", levels, service.content()));
  {
    StarSession s(service.appArgs(kDay1));
    s.ok("starlink-levels");
    ASSERT_TRUE(WaitForKey(s, "starLink_update_updateflag", 1));
    s.ok("starlink-levels");
    ASSERT_TRUE(WaitForKey(s, "starLink_update_updateGetData", 1));
    s.ok("starlink-levels");
    s.ok("frames 2");
    ASSERT_EQ(s.kvInt("star_link_pass_num_1"), 100);
  }

  // Version 1.2 holds every size but 5 x 5, and its announcement does not name that size.
  std::vector<ziptest::Entry> entries;
  for (int n : {6, 8, 9, 10}) {
    const std::string name = "starLinkMap" + std::to_string(n) + ".json";
    std::ifstream in(shipped / name, std::ios::binary);
    entries.push_back({name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
  }
  packstest::WriteText(service.content() / "kvl/starLink_update/starLink_update-1.2.zip", ziptest::makeZip(entries));
  packstest::WriteText(service.content() / "kvl/starLink_update/game_levels_update.txt",
                       "version=1.2;\nfilename=starLink_update-1.2.zip\ncurPassNum_6=50\ncurPassNum_8=50\n"
                       "curPassNum_9=50\ncurPassNum_10=50\n");
  StarSession s(service.appArgs(kDay1 + packstest::kDay));
  s.ok("starlink-levels");
  ASSERT_TRUE(WaitForKey(s, "starLink_update_updateflag", 1));
  s.ok("starlink-levels");
  ASSERT_TRUE(WaitForKey(s, "starLink_update_updateflag", 0)) << "1.2 is installed";
  s.ok("starlink-levels");
  s.ok("frames 2");
  EXPECT_EQ(s.kvInt("star_link_pass_num_1", -1), 0) << "no 5 x 5 pass is in the pack";
  EXPECT_EQ(s.kvInt("star_link_pass_num_2", 50), 50);
  EXPECT_EQ(s.text("AtlasLabel_passNum_0"), "/0");
  EXPECT_EQ(s.text("AtlasLabel_passNum_1"), "/50");
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
