// The picture guide opened through the driver over the start menu: its pages and dots, the back
// key that closes it before anything else, and taps to its end.
#include "start_app_session.h"

#include <algorithm>
#include <fstream>

#include "framework/guide_ui.h"
#include "stage/data/file_utils.h"

namespace {

using menutest::AppSession;

constexpr float W = 720.f, H = 1280.f;

// A guide folder in the session's writable directory, with copies of a real picture.
std::string makeFolder(AppSession& app, const std::vector<int>& numbers) {
  std::string picture;
  EXPECT_TRUE(stage::FileUtils::instance().readFile("StartScene/Bg.png", picture));
  const std::string folder = app.dir() + "/tips";
  stage::FileUtils::createDirectory(folder);
  for (int n : numbers) std::ofstream(folder + "/" + std::to_string(n) + ".png", std::ios::binary) << picture;
  return folder;
}

// Sorting lets callers compare with a left-to-right list whatever order the nodes have in the
// tree. Along the way each dot must sit at a twentieth of the height, 1280 / 20 = 64.
std::vector<float> dotXs(AppSession& app) {
  std::vector<float> xs;
  for (auto& n : app.nodes())
    if (std::string(n["name"].GetString()) == CGuideUI::kDotName) {
      xs.push_back(n["x"].GetFloat());
      EXPECT_FLOAT_EQ(n["y"].GetFloat(), H / 20);
    }
  std::sort(xs.begin(), xs.end());
  return xs;
}

// Picture 3 is absent, so counting stops at 2 and picture 4 is not a page. The two dots stand 45
// apart at 315 and 360, the right one on the middle.
TEST(GuideThroughTheDriver, AFolderWithPictures124HasTwoPagesAndTwoDots) {
  AppSession app;
  const std::string folder = makeFolder(app, {1, 2, 4});
  auto answer = app.cmd("guide " + folder + " png");
  EXPECT_EQ(answer["pages"].GetInt(), 2);
  EXPECT_EQ(dotXs(app), (std::vector<float>{W / 2 - 45, W / 2}));
  auto highlight = app.find(CGuideUI::kHighlightName);
  ASSERT_TRUE(highlight.IsObject());
  EXPECT_FLOAT_EQ(highlight["x"].GetFloat(), W / 2 - 45);

  app.cmd("tap 360 640");
  // The half second gives the page turn time to finish; the highlight has then moved one dot on,
  // from 315 to 360.
  app.cmd("wait 0.5");
  EXPECT_FLOAT_EQ(app.find(CGuideUI::kHighlightName)["x"].GetFloat(), W / 2);
  app.cmd("tap 360 640");
  app.cmd("frames 2");
  EXPECT_FALSE(app.exists("GuideLayerName")) << "the last page ends the guide";
}

TEST(GuideThroughTheDriver, FourPagesPutTheDotsAroundTheMiddle) {
  AppSession app;
  const std::string folder = makeFolder(app, {1, 2, 3, 4});
  app.cmd("guide " + folder + " png");
  // The row starts 45 to the left of the middle for every two pages: four pages give 270, 315, 360
  // and 405.
  EXPECT_EQ(dotXs(app), (std::vector<float>{W / 2 - 90, W / 2 - 45, W / 2, W / 2 + 45}));
  app.cmd("drag 600 640 100 640");
  app.cmd("wait 0.5");
  EXPECT_FLOAT_EQ(app.find(CGuideUI::kHighlightName)["x"].GetFloat(), W / 2 - 45) << "a swipe turns one page";
}

TEST(GuideThroughTheDriver, BackClosesTheGuideBeforeTheChooserAndTheExitDialog) {
  AppSession app;
  ASSERT_TRUE(app.tapPicture("MoreGameStartScene/Sudoku.png"));
  app.cmd("wait 1");
  app.cmd("guide " + makeFolder(app, {1}) + " png");
  // Drops the calls recorded so far, so the count at the end covers just the two back keys.
  app.hostCalls();
  app.cmd("back");
  EXPECT_FALSE(app.exists("GuideLayerName"));
  EXPECT_TRUE(app.exists("SelectItemLayer"));
  app.cmd("back");
  EXPECT_FALSE(app.exists("SelectItemLayer"));
  auto methods = AppSession::methods(app.hostCalls());
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "showExitGameStatic"), 0);
}

// Pictures 2 and 3 do not help without a picture 1: the count is 0, the guide layer goes away by
// itself and the menu stays.
TEST(GuideThroughTheDriver, AGuideWithoutItsFirstPictureEndsAtOnce) {
  AppSession app;
  auto answer = app.cmd("guide " + makeFolder(app, {2, 3}) + " png");
  EXPECT_EQ(answer["pages"].GetInt(), 0);
  app.cmd("frames 2");
  EXPECT_FALSE(app.exists("GuideLayerName"));
  EXPECT_TRUE(app.exists(CStartScene::kLayerName));
}

}  // namespace
