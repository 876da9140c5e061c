// The block puzzle's props through the driver: prices and counters of refresh, add-cell and
// delete-cell, the dimmed buttons, the settings files byte for byte, and dialogs without texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "blocks_session.h"

namespace {

using blockstest::BlocksSession;
using blockstest::Cells;
using blockstest::RecordPayload;
using blockstest::State;
using blockstest::WriteRecord;

const std::string kEmpty(100, '0');

void UseAddCell(BlocksSession& s, int row, int column) {
  ASSERT_TRUE(s.TapNode("BtnAddCell"));
  ASSERT_TRUE(s.Exists("AddCellLayer"));
  ASSERT_TRUE(s.TapNode("OfferSure"));
  ASSERT_EQ(s.Get().propMode, 1);
  EXPECT_TRUE(s.Exists("PropMask"));
  s.TapCell(row, column);
  s.Ok("wait 0.5");
}

// Three add-cells dim the button until a new game; the uses live in "PropConfig.dat" and survive
// leaving the game; an added cell that completes a row and a column scores 30.
TEST(BlocksProps, AddCellThreeTimesDimsItsButtonUntilANewGame) {
  std::string dir;
  {
    BlocksSession s;
    s.app().keepDataDir();
    dir = s.app().dataDir();
    s.Ok("blocks-gold 500");
    s.OpenWith(0, 0, "35,35,35",
               Cells({"....#.....", "....#.....", "....#.....", "....#.....", "####.#####", "....#.....",
                      "....#.....", "....#.....", "....#.....", "....#....."}));
    UseAddCell(s, 0, 0);
    State g = s.Get();
    EXPECT_EQ(g.colour(0, 0), 1);
    EXPECT_EQ(g.gold, 400);
    EXPECT_EQ(g.addUses, 1);
    EXPECT_EQ(g.propMode, 0);
    EXPECT_FALSE(s.Exists("PropMask"));
    // A filled cell is refused in add mode; the prop waits for an empty one.
    ASSERT_TRUE(s.TapNode("BtnAddCell"));
    ASSERT_TRUE(s.TapNode("OfferSure"));
    s.TapCell(0, 0);
    s.Ok("wait 0.5");
    EXPECT_EQ(s.Get().propMode, 1);
    s.TapCell(5, 4);
    s.Ok("wait 0.5");
    g = s.Get();
    EXPECT_EQ(g.score, 30) << "a row and a column at once, no cell count";
    EXPECT_EQ(g.colour(5, 0), 0);
    UseAddCell(s, 9, 9);
    g = s.Get();
    EXPECT_EQ(g.addUses, 3);
    EXPECT_EQ(g.gold, 200);
    EXPECT_FALSE(s.Bright("BtnAddCell"));
    EXPECT_TRUE(s.Bright("BtnDelCell"));
    const std::string props = RecordPayload(s.FileBytes("PropConfig.dat"));
    ASSERT_EQ(props.size(), 64u);
    EXPECT_EQ(props.substr(0, 8), std::string("\x03\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(props.substr(8), std::string(56, '\0'));
    s.Ok("back");
    s.Ok("back");
    EXPECT_EQ(s.finish(), 0);
  }
  BlocksSession again("en_US", dir);
  again.Open();
  EXPECT_EQ(again.Get().addUses, 3);
  EXPECT_FALSE(again.Bright("BtnAddCell"));
  again.Ok("back");
  ASSERT_TRUE(again.TapNode("PauseReplay"));
  EXPECT_EQ(again.Get().addUses, 0);
  EXPECT_TRUE(again.Bright("BtnAddCell"));
  EXPECT_EQ(RecordPayload(again.FileBytes("PropConfig.dat")), std::string(64, '\0'));
  EXPECT_EQ(again.finish(), 0);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(BlocksProps, DeleteCellNeverClearsALineAndRefreshDealsANewTrayForGold) {
  BlocksSession s;
  s.Ok("blocks-gold 300");
  s.OpenWith(0, 0, "35,35,35", Cells({"", "", "", "", "", "", "", "", "", "#########."}));
  ASSERT_TRUE(s.TapNode("BtnDelCell"));
  ASSERT_TRUE(s.TapNode("OfferSure"));
  s.TapCell(5, 5);  // empty: refused
  s.Ok("wait 0.6");
  EXPECT_EQ(s.Get().propMode, 2);
  s.TapCell(0, 3);
  s.Ok("wait 0.6");
  State g = s.Get();
  EXPECT_EQ(g.colour(0, 3), 0);
  EXPECT_EQ(g.filled(), 8);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.delUses, 1);
  EXPECT_EQ(g.gold, 200);

  ASSERT_TRUE(s.TapNode("BtnRefresh"));
  ASSERT_TRUE(s.TapNode("OfferSure"));
  s.Ok("wait 0.4");
  g = s.Get();
  EXPECT_EQ(g.gold, 100);
  EXPECT_EQ(g.refreshUses, 1);
  EXPECT_EQ(s.Kv("drag_refresh_cell"), "1");
  EXPECT_NE(g.tray, (std::vector<int>{35, 35, 35}));
  // Cancel closes without a charge.
  ASSERT_TRUE(s.TapNode("BtnRefresh"));
  ASSERT_TRUE(s.TapNode("OfferCancel"));
  EXPECT_FALSE(s.Exists("RefreshLayer"));
  EXPECT_EQ(s.Get().gold, 100);
  // The last 100 gold, then 0: the not-enough-gold toast and nothing else changes.
  ASSERT_TRUE(s.TapNode("BtnRefresh"));
  ASSERT_TRUE(s.TapNode("OfferSure"));
  s.Ok("wait 0.4");
  ASSERT_EQ(s.Get().gold, 0);
  const std::vector<int> tray = s.Get().tray;
  s.HostCalls();
  ASSERT_TRUE(s.TapNode("BtnAddCell"));
  ASSERT_TRUE(s.TapNode("OfferSure"));
  EXPECT_NE(s.HostCalls().find("Not enough gold"), std::string::npos);
  g = s.Get();
  EXPECT_EQ(g.propMode, 0);
  EXPECT_EQ(g.tray, tray);
  EXPECT_EQ(g.addUses, 0);
  EXPECT_EQ(s.finish(), 0);
}

// Three refreshes dim the refresh button like the other two props; a new game brightens it.
TEST(BlocksProps, RefreshThreeTimesDimsItsButtonUntilANewGame) {
  BlocksSession s;
  s.Ok("blocks-gold 500");
  s.OpenWith(0, 0, "1,2,3", kEmpty);
  for (int use = 1; use <= 3; ++use) {
    ASSERT_TRUE(s.Bright("BtnRefresh")) << use;
    ASSERT_TRUE(s.TapNode("BtnRefresh"));
    ASSERT_TRUE(s.TapNode("OfferSure"));
    s.Ok("wait 0.4");
    ASSERT_EQ(s.Get().refreshUses, use);
  }
  EXPECT_FALSE(s.Bright("BtnRefresh"));
  ASSERT_TRUE(s.TapNode("BtnRefresh"));
  EXPECT_FALSE(s.Exists("RefreshLayer")) << "a spent prop opens no offer";
  EXPECT_EQ(s.Get().gold, 200);
  s.Ok("back");
  ASSERT_TRUE(s.TapNode("PauseReplay"));
  EXPECT_TRUE(s.Bright("BtnRefresh"));
  EXPECT_EQ(s.finish(), 0);
}

// Each offer shows its price beside the balance, also when the balance falls short of it.
TEST(BlocksProps, TheOffersShowThePriceAndTheBalance) {
  for (const char* button : {"BtnRefresh", "BtnAddCell", "BtnDelCell"}) {
    for (int gold : {340, 60}) {
      BlocksSession s;
      s.Ok("blocks-gold " + std::to_string(gold));
      s.OpenWith(0, 0, "1,2,3", Cells({"", "", "", "", "", "", "", "", "", "#........."}));
      ASSERT_TRUE(s.TapNode(button));
      EXPECT_STREQ(s.Find("OfferPrice")["text"].GetString(), "100") << button;
      EXPECT_EQ(s.Find("OfferGold")["text"].GetString(), std::to_string(gold)) << button;
      EXPECT_TRUE(s.Exists("OfferPriceCaption"));
      EXPECT_TRUE(s.Exists("OfferGoldCaption"));
      EXPECT_EQ(s.finish(), 0);
    }
  }
}

// "TetrisConfig.dat" is the four little-endian ints; a fresh install reads the defaults, a changed
// sound switch rewrites the 16 bytes, and a record of another length is ignored.
TEST(BlocksProps, TheSettingsFilesAreReadAndWrittenByteForByte) {
  BlocksSession s;
  // Stored uses of a game left earlier are read back; a settings record of the wrong length is not.
  WriteRecord(s.app().dataDir() + "/PropConfig.dat", std::string("\x02\0\0\0\x03\0\0\0", 8) + std::string(56, '\0'));
  WriteRecord(s.app().dataDir() + "/TetrisConfig.dat", std::string(15, '\0'));
  s.Open();
  State g = s.Get();
  EXPECT_EQ(g.addUses, 2);
  EXPECT_EQ(g.delUses, 3);
  EXPECT_TRUE(s.Bright("BtnAddCell"));
  EXPECT_FALSE(s.Bright("BtnDelCell"));
  EXPECT_EQ(s.Find("BtnSound")["picture"].GetString(), std::string("common/ico_audio_on.png"));
  ASSERT_TRUE(s.TapNode("BtnSound"));
  EXPECT_EQ(s.Find("BtnSound")["picture"].GetString(), std::string("common/ico_audio_off.png"));
  EXPECT_EQ(RecordPayload(s.FileBytes("TetrisConfig.dat")),
            std::string("\x02\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0", 16));
  ASSERT_TRUE(s.TapNode("BtnSound"));
  EXPECT_EQ(RecordPayload(s.FileBytes("TetrisConfig.dat")),
            std::string("\x02\0\0\0\x01\0\0\0\x01\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(s.finish(), 0);
}

// Without "TetrisContent.xml" the dialogs still open, with empty texts.
TEST(BlocksProps, DialogsOpenWithoutTheTextTable) {
  namespace fs = std::filesystem;
  const fs::path real = fs::path(TESSERA_BINARY_DIR) / "resources";
  const fs::path copy = fs::temp_directory_path() / ("blocks-res-" + std::to_string(::getpid()));
  fs::create_directories(copy);
  for (const auto& entry : fs::directory_iterator(real)) {
    if (entry.path().filename() != "free_skin1") {
      fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
      continue;
    }
    for (const auto& lang : fs::directory_iterator(entry.path())) {
      const fs::path to = copy / "free_skin1" / lang.path().filename();
      fs::create_directories(to);
      for (const auto& f : fs::directory_iterator(lang.path()))
        if (f.path().filename() != "TetrisContent.xml") fs::create_symlink(f.path(), to / f.path().filename());
    }
  }
  {
    tessera_test::DriverSession app({"--locale", "en_US", "--seed", "7", "--resources", copy.string()});
    EXPECT_TRUE(app.send("setkv stf_isGuide bool false")["ok"].GetBool());
    EXPECT_TRUE(app.send("blocks-open")["ok"].GetBool());
    EXPECT_TRUE(app.send("wait 0.4")["ok"].GetBool());
    rapidjson::Document button = app.send("find BtnRefresh");
    ASSERT_TRUE(button["found"].IsObject());
    const auto& box = button["found"]["box"];
    app.send("tap " + std::to_string(box[0].GetFloat() + box[2].GetFloat() / 2) + " " +
             std::to_string(box[1].GetFloat() + box[3].GetFloat() / 2));
    app.send("wait 0.3");
    rapidjson::Document title = app.send("find OfferTitle");
    ASSERT_TRUE(title["found"].IsObject()) << "the dialog opened";
    EXPECT_STREQ(title["found"]["text"].GetString(), "");
    app.send("frames 1");
    EXPECT_EQ(app.finish(), 0);
  }
  std::error_code ec;
  fs::remove_all(copy, ec);
}

}  // namespace
