// The Sudoku size chooser: it drops in with a bounce, offers every board, opens the chosen
// board's level list, and leaves with its close button or the back key.
#include "start_app_session.h"

#include <algorithm>

#include "shell/base_scene.h"
#include "shell/scene_registry.h"

namespace {

using menutest::AppSession;
using menutest::SessionOptions;

constexpr float W = 720.f, H = 1280.f;
// The resting height of the box's position, 1280 * 0.57 = 729.6.
constexpr float kRestY = H * 0.57f;

// Returns -1 when the box is missing, so the caller gets a failed check and not a read from a null
// value.
float boxY(AppSession& app) {
  auto box = app.find("MsgBox");
  EXPECT_TRUE(box.IsObject());
  return box.IsObject() ? box["y"].GetFloat() : -1;
}

// The assertion ends this helper and not the calling test, which then fails at its own checks on
// the chooser.
void openChooser(AppSession& app) { ASSERT_TRUE(app.tapPicture("MoreGameStartScene/Sudoku.png")); }

TEST(SizeChooser, DropsInFromAboveAndBouncesBeforeItRests) {
  AppSession app;
  ASSERT_FALSE(app.exists("SelectItemLayer"));
  openChooser(app);
  auto layer = app.find("SelectItemLayer");
  ASSERT_TRUE(layer.IsObject());
  EXPECT_EQ(layer["z"].GetInt(), 2);

  auto box = app.find("MsgBox");
  ASSERT_TRUE(box.IsObject());
  // The driver gives a node's box as left, bottom, width and height, so index 3 is the height and
  // index 1 below is the lower edge.
  const float boxHeight = box["box"][3].GetFloat();
  EXPECT_GT(box["box"][1].GetFloat(), H * 0.6f) << "starts near the top (one frame has run)";
  EXPECT_FLOAT_EQ(box["x"].GetFloat(), W / 2);

  // Follow the drop frame by frame: it falls without overshooting, then rises up to about 10
  // above its rest and comes back.
  std::vector<float> ys;
  // Samples the height once per frame. The first 12 samples belong to the fall, those from the
  // 16th on hold the bounce, and the last must be at rest.
  for (int i = 0; i < 40; ++i) {
    app.cmd("frames 1");
    ys.push_back(boxY(app));
  }
  const auto lowestDuringFall = *std::min_element(ys.begin(), ys.begin() + 12);
  EXPECT_GE(lowestDuringFall, kRestY - 0.5f);
  const float highest = *std::max_element(ys.begin() + 15, ys.end());
  // The bounce must peak between 734.6 and 754.6, which is 5 to 25 above the rest.
  EXPECT_GT(highest, kRestY + 5) << "the bounce goes up";
  EXPECT_LT(highest, kRestY + 25);
  EXPECT_NEAR(ys.back(), kRestY, 0.01) << "and rests at 57 % of the height";
  EXPECT_GT(boxHeight, 0);
}

TEST(SizeChooser, OffersTheFiveBoardsDownTheBoxAndACloseButtonInItsCorner) {
  AppSession app;
  openChooser(app);
  // Lets the drop and its bounce finish. The box is measured once below, and the buttons are
  // compared with that measurement, so it must no longer move.
  app.cmd("wait 1");
  auto box = app.find("MsgBox");
  ASSERT_TRUE(box.IsObject());
  const float left = box["box"][0].GetFloat(), bottom = box["box"][1].GetFloat();
  const float width = box["box"][2].GetFloat(), height = box["box"][3].GetFloat();
  const char* pictures[] = {"StartScene/SiGong.png", "StartScene/LiuGong.png", "StartScene/JiuGong.png",
                            "StartScene/XGong.png", "StartScene/PGong.png"};
  // The index doubles as the mode number that each button carries as its tag. The buttons hang 135
  // apart from 73 % of the box's height: mode 4 sits 4 * 135 = 540 below mode 0.
  for (int mode = 0; mode < 5; ++mode) {
    SCOPED_TRACE(pictures[mode]);
    auto found = app.withPicture(pictures[mode]);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["tag"].GetInt(), mode);
    EXPECT_NEAR(found[0]["x"].GetFloat(), left + width / 2, 0.01);
    EXPECT_NEAR(found[0]["y"].GetFloat(), bottom + height * 0.73f - mode * 135.f, 0.01);
    // Every board button lies inside the box.
    EXPECT_GE(found[0]["box"][1].GetFloat(), bottom);
    EXPECT_LE(found[0]["box"][1].GetFloat() + found[0]["box"][3].GetFloat(), bottom + height);
  }
  auto close = app.withPicture("OverLayer/Close.png");
  ASSERT_EQ(close.size(), 1u);
  // The close button is measured from the upper right corner, 25 to the left and 29 down.
  EXPECT_NEAR(close[0]["x"].GetFloat(), left + width - 25, 0.01);
  EXPECT_NEAR(close[0]["y"].GetFloat(), bottom + height - 29, 0.01);
}

TEST(SizeChooser, TheCloseButtonRemovesIt) {
  AppSession app;
  openChooser(app);
  app.cmd("wait 1");
  ASSERT_TRUE(app.tapPicture("OverLayer/Close.png"));
  app.cmd("frames 1");
  EXPECT_FALSE(app.exists("SelectItemLayer"));
  EXPECT_TRUE(app.exists(CStartScene::kLayerName));
}

TEST(SizeChooser, BackClosesTheChooserAndASecondBackAsksForTheExitDialog) {
  AppSession app;
  openChooser(app);
  app.cmd("wait 1");
  // Taking the calls before the first back and after each one separates the two keys: the first
  // may not ask for the exit dialog, the second must ask once.
  app.hostCalls();
  app.cmd("back");
  EXPECT_FALSE(app.exists("SelectItemLayer"));
  auto first = AppSession::methods(app.hostCalls());
  EXPECT_EQ(std::count(first.begin(), first.end(), "showExitGameStatic"), 0);
  app.cmd("back");
  auto second = AppSession::methods(app.hostCalls());
  EXPECT_EQ(std::count(second.begin(), second.end(), "showExitGameStatic"), 1);
  EXPECT_TRUE(app.exists(CStartScene::kLayerName)) << "the host decides about leaving";
}

TEST(SizeChooser, TouchesOutsideTheBoxReachNothingBehindIt) {
  // Counts how often the factory runs. It would run if the tap got through to the game button
  // behind the chooser.
  int opened = 0;
  SessionOptions o;
  o.beforeStart = [&] {
    shell::registerSceneFactory(shell::scenes::kPlusOne, [&]() -> stage::Scene* {
      ++opened;
      return CBaseScene::create();
    });
  };
  AppSession app(o);
  openChooser(app);
  app.cmd("wait 1");
  // The last game button lies below the box, under the dim.
  auto plusOne = app.withPicture("MoreGameStartScene/shudu_NumberJoy.png");
  ASSERT_EQ(plusOne.size(), 1u);
  app.cmd("tap " + std::to_string(plusOne[0]["x"].GetFloat()) + " " + std::to_string(plusOne[0]["y"].GetFloat()));
  // This game opens without a fade, so two frames are enough for a tap that got through to show.
  app.cmd("frames 2");
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(app.exists("SelectItemLayer")) << "a tap on the dim does not close the chooser";
  shell::clearRegistry();
}

TEST(SizeChooser, ChoosingABoardSetsTheModeAndFadesToItsLevelList) {
  for (int mode = 0; mode < 5; ++mode) {
    SCOPED_TRACE(mode);
    // A list and not a single number, so a mode that is set twice is noticed.
    std::vector<int> modes;
    SessionOptions o;
    o.beforeStart = [&] {
      shell::registerHook(shell::hooks::kSudokuSetMode, [&](int m) { modes.push_back(m); });
      // The factory itself checks the order: the mode hook must have run once before the level
      // list is built. Setting the mode later would build the list for the wrong board.
      shell::registerSceneFactory(shell::scenes::kSudokuLevels, [&]() -> stage::Scene* {
        // The level list reads the mode while it is built.
        EXPECT_EQ(modes.size(), 1u);
        CBaseScene* s = CBaseScene::create();
        s->setName("Levels");
        return s;
      });
    };
    AppSession app(o);
    openChooser(app);
    app.cmd("wait 1");
    const char* pictures[] = {"StartScene/SiGong.png", "StartScene/LiuGong.png", "StartScene/JiuGong.png",
                              "StartScene/XGong.png", "StartScene/PGong.png"};
    ASSERT_TRUE(app.tapPicture(pictures[mode]));
    // Already true before any time passes, so choosing the board sets the mode at the tap.
    EXPECT_EQ(modes, std::vector<int>{mode});
    app.cmd("wait 1.0");
    EXPECT_STRNE(app.cmd("tree")["tree"]["name"].GetString(), "Levels") << "the fade lasts 1.5 s";
    // 1.0 s and 0.6 s make 1.6 s, which passes the end of the 1.5 s fade.
    app.cmd("wait 0.6");
    EXPECT_STREQ(app.cmd("tree")["tree"]["name"].GetString(), "Levels");
    shell::clearRegistry();
  }
}

// No factory is registered for the level list. After 2 s, longer than the fade would take, the
// chooser is still open over the menu.
TEST(SizeChooser, WithoutTheLevelListABoardButtonDoesNothing) {
  AppSession app;
  openChooser(app);
  app.cmd("wait 1");
  ASSERT_TRUE(app.tapPicture("StartScene/JiuGong.png"));
  app.cmd("wait 2");
  EXPECT_TRUE(app.exists("SelectItemLayer"));
  EXPECT_TRUE(app.exists(CStartScene::kLayerName));
}

// Opens the chooser, closes it with back and opens it again, which must leave exactly one. The
// layers are counted over the whole tree because find() shows just the first node of a name.
TEST(SizeChooser, ASecondTapOnSudokuDoesNotStackAnotherChooser) {
  AppSession app;
  openChooser(app);
  app.cmd("wait 1");
  app.cmd("back");
  openChooser(app);
  app.cmd("wait 1");
  int layers = 0;
  for (auto& n : app.nodes())
    if (std::string(n["name"].GetString()) == "SelectItemLayer") ++layers;
  EXPECT_EQ(layers, 1);
}

}  // namespace
