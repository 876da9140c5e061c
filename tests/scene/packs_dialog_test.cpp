// The level-pack dialog over the hex tangram's level selection, with packs served by nginx: the
// first check of the day announces a pack; "later" closes the dialog; "now" with the pack missing
// on the server shows the failure, a tap takes it away and the choice is offered again; "now"
// again downloads, installs and reports it, and the level selection then counts the new passes.
#include <filesystem>
#include <fstream>

#include "hex_session.h"
#include "packs_session.h"
#include "tests/net/local_servers.h"

using hextest::HexSession;
using packstest::kDay1;

namespace {
namespace fs = std::filesystem;

int Result(HexSession& s) { return s.ok("update-levels-result")["result"].GetInt(); }

std::string PictureOf(HexSession& s, const std::string& name) {
  rapidjson::Document d = s.send("find " + name);
  return d["found"].IsObject() ? d["found"]["picture"].GetString() : "";
}

// Frames run (and real time passes for the worker) until the node exists; false after 10 s.
bool WaitForNode(HexSession& s, const std::string& name) {
  for (int i = 0; i < 500; ++i) {
    if (s.exists(name)) return true;
    s.ok("frames 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(PacksDialog, LaterThenAFailureOfferedAgainThenNowInstallsAndTheHexListCountsTheNewPasses) {
  nettest::Nginx nginx;
  std::string why;
  ASSERT_TRUE(nginx.start("", &why)) << why;
  const fs::path root = nginx.dir().path();
  ASSERT_EQ(std::system((std::string(TESSERA_BINARY_DIR) + "/tools/levelgen/tessera_levelgen hex-pack --out '" +
                         (root / "levels").string() + "' 2>/dev/null").c_str()),
            0);
  ASSERT_TRUE(packstest::BuildPack("hex_update", "1.3", root / "levels", root / "www"));
  const fs::path pack = root / "www/kvl/hex_update/hex_update-1.3.zip";
  packstest::WriteText(root / "app-settings.json", "{\"level_server\": \"" + nginx.url("/") + "\"}");

  HexSession s({"--settings", (root / "app-settings.json").string(), "--time", std::to_string(kDay1)});
  s.ok("hex-levels");
  for (int i = 0; i < 500 && s.kvInt("hex_update_updateflag", 0) != 1; ++i) {
    s.ok("frames 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(s.kvInt("hex_update_updateflag", 0), 1) << "the first check of the day announces version 1.3";

  s.ok("update-levels hex_update");
  s.ok("frames 2");
  ASSERT_TRUE(s.tapNode("later"));
  EXPECT_EQ(Result(s), 0x1002);
  EXPECT_FALSE(s.exists("CUpdateLevels"));
  EXPECT_EQ(s.kvInt("hex_update_updateGetData", 0), 0);

  fs::rename(pack, root / "aside.zip");
  s.ok("update-levels hex_update");
  s.ok("frames 2");
  ASSERT_TRUE(s.tapNode("now"));
  // The spinner turns until the answer (a 404 may already be back).
  EXPECT_TRUE(PictureOf(s, "process") == "update_levels/process.png" || s.exists("result"));
  ASSERT_TRUE(WaitForNode(s, "result"));
  EXPECT_EQ(PictureOf(s, "result"), "update_levels/fail.png");
  EXPECT_FALSE(s.exists("process"));
  s.ok("tap 360 1200");
  s.ok("frames 2");
  EXPECT_FALSE(s.exists("result")) << "a tap takes the failure away";
  EXPECT_TRUE(s.exists("CUpdateLevels")) << "and offers the choice again";
  EXPECT_EQ(Result(s), 0);
  EXPECT_EQ(s.kvInt("hex_update_updateflag", 0), 1) << "the pack is still to be fetched";

  fs::rename(root / "aside.zip", pack);
  ASSERT_TRUE(s.tapNode("now"));
  ASSERT_TRUE(WaitForNode(s, "result"));
  EXPECT_EQ(PictureOf(s, "result"), "update_levels/success.png");
  EXPECT_EQ(s.kvInt("hex_update_updateGetData", 0), 1);
  s.ok("tap 360 1200");
  s.ok("frames 2");
  EXPECT_EQ(Result(s), 0x1001);
  EXPECT_FALSE(s.exists("CUpdateLevels"));

  s.ok("hex-levels");
  s.ok("frames 2");
  for (int level = 1; level <= 4; ++level) EXPECT_EQ(s.kvInt("pjlbx_pass_num_" + std::to_string(level)), 80);
  EXPECT_TRUE(s.exists("img_new_update_0"));
  // The list builds the page shown and its neighbours: the last page holds the last pass.
  s.ok("setkv choose_pass_cur_page_1 int 3");
  s.ok("hex-passes 1");
  s.ok("frames 2");
  EXPECT_TRUE(s.exists("pass_button_80"));
  EXPECT_FALSE(s.exists("pass_button_81"));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
