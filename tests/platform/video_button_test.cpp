/*
 * Exercises the video buttons that ZorvaneAd builds, on a running scene with a recording host in
 * place of the platform. The fixture first installs the host and writes the pictures, then starts
 * the scene, so that buttons made by a test find both. Tests set a button's status through host
 * answers given before it is made, or through the native entry afterwards, and touch it through
 * the Director's input. The outcome is read from the recorded host calls, which reading empties,
 * and from the codes collected in results_, which need a frame to arrive.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include "case_name.h"
#include "host_fixture.h"
#include "platform/native_entry.h"
#include "platform/testing/testing_host.h"
#include "platform/zorvane_ad.h"
#include "stage/layer.h"
#include "stage/scene.h"
#include "stage/sprite.h"

namespace {

using platform::TestingHost;

class VideoButtonTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    TestingHost::instance().install("en_US");
    std::filesystem::create_directories(dir_ + "/res");
    stage::FileUtils::instance().setResourceRoot(dir_ + "/res");
    stage::FileUtils::instance().setSearchPaths({});
    writePicture("ico_video.png");
    writePicture("ico_video_alive.png");
    writePicture("gameover/ico_video.png");
    scene_ = stage::Scene::create();
    stage::Director::instance().runWithScene(scene_);
    runFrames(1);
  }
  void TearDown() override {
    TestingHost::instance().uninstall();
    HostTest::TearDown();
  }

  // A 100 x 100 picture.
  void writePicture(const std::string& name) {
    const auto path = std::filesystem::path(dir_) / "res" / name;
    // The name may hold a folder, as "gameover/ico_video.png" does, and saving a PNG creates none,
    // so the parent must exist first.
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed ASSERT returns from this helper alone: the null surface is not filled or saved, but
    // SetUp goes on with the next picture.
    ASSERT_NE(s, nullptr);
    // RGBA32 means byte order, so on a little-endian machine this reads A=ff, B=00, G=ff, R=ff: an
    // opaque yellow.
    SDL_FillRect(s, nullptr, 0xff00ffff);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
  }

  // The button sits at (360, 640), the point the tests tap, so a change here must be made there
  // too. An empty image asks for the default picture of the flag.
  stage::Node* make(int flag = 0, const std::string& image = "") {
    return ZorvaneAd::createVideoPalyBtn(scene_, image, stage::Vec2(360, 640), 10, flag,
                                         [this](int code) { results_.push_back(code); });
  }

  static stage::NodeDescription describe(stage::Node* n) {
    stage::NodeDescription d;
    n->describe(d);
    return d;
  }

  // Presses and lifts at the same point with one frame between. No frame follows the lift, so a
  // caller that wants the callback's code must run one.
  void tap(stage::Vec2 p) {
    auto& input = stage::Director::instance().input();
    input.touchDown(p);
    runFrames(1);
    input.touchUp(p);
  }

  // Takes the whole record to count one method: other calls are dropped, and a second count covers
  // only what came after the first.
  int videoRequests() {
    int n = 0;
    for (const auto& c : TestingHost::instance().takeCalls())
      if (c.method == "showVideoStatic") ++n;
    return n;
  }

  stage::Scene* scene_ = nullptr;
  std::vector<int> results_;
};

TEST_F(VideoButtonTest, WithoutAParentThereIsNoButton) {
  EXPECT_EQ(ZorvaneAd::createVideoPalyBtn(nullptr, "", stage::Vec2(), 0, 0, nullptr), nullptr);
}

TEST_F(VideoButtonTest, TheButtonIsNamedAndTakesTheDefaultPictureOfItsFlag) {
  auto* coin = make(0);
  auto* revive = make(1);
  auto* custom = make(0, "gameover/ico_video.png");
  ASSERT_TRUE(coin && revive && custom);
  EXPECT_EQ(coin->name(), "VideoBtn");
  EXPECT_EQ(coin->parent(), scene_);
  EXPECT_EQ(coin->z(), 10);
  EXPECT_EQ(coin->position(), stage::Vec2(360, 640));
  EXPECT_EQ(describe(coin).picture, "ico_video.png");
  EXPECT_EQ(describe(revive).picture, "ico_video_alive.png");
  EXPECT_EQ(describe(custom).picture, "gameover/ico_video.png");
}

// A named picture that is missing is no reason to lose the reward: the button takes the default
// picture of its flag and still plays its video.
TEST_F(VideoButtonTest, AMissingNamedPictureFallsBackToTheDefaultOfItsFlag) {
  // Both answers must stand before the buttons are made, because the first status is read from the
  // host at creation.
  ASSERT_TRUE(TestingHost::instance().setAnswer("isShowVideoStatic 1"));
  ASSERT_TRUE(TestingHost::instance().setAnswer("isVideoReadyStatic 1"));
  auto* coin = make(0, "gameover/no_such_picture.png");
  auto* revive = make(1, "gameover/no_such_picture.png");
  ASSERT_TRUE(coin && revive);
  EXPECT_EQ(describe(coin).picture, "ico_video.png");
  EXPECT_EQ(describe(revive).picture, "ico_video_alive.png");
  EXPECT_GT(coin->size().width, 0);
  // Both buttons lie on the same point; without the other one gone, the tap could land on it
  // instead of on coin.
  revive->removeFromParent();
  TestingHost::instance().takeCalls();
  tap(coin->worldPosition());
  EXPECT_EQ(videoRequests(), 1);
}

// The host's answers are kept as text because they are pasted into answer lines. A "0" for
// showVideo hides the button whatever ready says; "1" with ready "0" leaves it visible but dimmed.
struct StatusCase {
  const char* showVideo;
  const char* ready;
  bool visible, enabled, pulsing;
};

class VideoButtonStatusTest : public VideoButtonTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(VideoButtonStatusTest, TheFirstStatusFollowsTheHost) {
  const auto& c = GetParam();
  ASSERT_TRUE(TestingHost::instance().setAnswer(std::string("isShowVideoStatic ") + c.showVideo));
  ASSERT_TRUE(TestingHost::instance().setAnswer(std::string("isVideoReadyStatic ") + c.ready));
  auto* b = make();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->isVisible(), c.visible);
  EXPECT_EQ(describe(b).enabled, c.enabled);
  EXPECT_EQ(describe(b).bright, c.enabled);
  EXPECT_EQ(b->actionByTag(ZorvaneAd::kPulseActionTag) != nullptr, c.pulsing);
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoButtonStatusTest,
                         ::testing::Values(StatusCase{"0", "1", false, false, false},
                                           StatusCase{"0", "0", false, false, false},
                                           StatusCase{"1", "1", true, true, true},
                                           StatusCase{"1", "0", true, false, false}),
                         [](const auto& info) {
                           return caseName(info.index, std::string("show") + info.param.showVideo + "_ready" + info.param.ready);
                         });

TEST_F(VideoButtonTest, ReleasingAnActiveButtonPlaysTheVideoWithItsFlag) {
  make(1);
  TestingHost::instance().takeCalls();
  tap(stage::Vec2(360, 640));
  const auto calls = TestingHost::instance().takeCalls();
  bool asked = false;
  for (const auto& c : calls)
    if (c.method == "showVideoStatic") {
      asked = true;
      EXPECT_EQ(c.args, (platform::HostArgs{1}));
    }
  EXPECT_TRUE(asked);
  // The video's answer comes in a later frame, so results_ is read only after one has run.
  runFrames(1);
  EXPECT_EQ(results_, std::vector<int>{0});
}

TEST_F(VideoButtonTest, ADimmedOrHiddenButtonDoesNothing) {
  auto* b = make();
  // Status 1 dims the button, 0 hides it and 2 makes it active.
  platform::nativeSetVideoButtonStatus(1);
  TestingHost::instance().takeCalls();
  tap(stage::Vec2(360, 640));
  EXPECT_EQ(videoRequests(), 0);
  platform::nativeSetVideoButtonStatus(0);
  EXPECT_FALSE(b->isVisible());
  tap(stage::Vec2(360, 640));
  EXPECT_EQ(videoRequests(), 0);
  // Gives a late answer the chance to arrive; without this frame an empty results_ would prove
  // little.
  runFrames(1);
  EXPECT_TRUE(results_.empty());
}

TEST_F(VideoButtonTest, ATouchThatLeavesTheButtonBeforeLiftingPlaysNothing) {
  make();
  TestingHost::instance().takeCalls();
  auto& input = stage::Director::instance().input();
  input.touchDown(stage::Vec2(360, 640));
  // 240 to the right of the centre and 440 away in height, far outside a picture of 100 x 100.
  input.touchMove(stage::Vec2(600, 200));
  input.touchUp(stage::Vec2(600, 200));
  EXPECT_EQ(videoRequests(), 0);
}

TEST_F(VideoButtonTest, TheHostsStatusReachesEveryVideoButtonOfTheScene) {
  // Starts both buttons dimmed, so that the later change to status 2 can be seen.
  ASSERT_TRUE(TestingHost::instance().setAnswer("isVideoReadyStatic 0"));
  auto* direct = make();
  auto* layer = stage::Layer::create();
  scene_->addChild(layer);
  // This button is a grandchild of the scene, so a status handed only to the scene's direct
  // children would miss it.
  auto* nested = ZorvaneAd::createVideoPalyBtn(layer, "", stage::Vec2(100, 100), 1, 0, nullptr);
  ASSERT_TRUE(direct && nested);
  EXPECT_FALSE(describe(direct).enabled);

  platform::nativeSetVideoButtonStatus(2);
  for (auto* b : {direct, nested}) {
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(describe(b).enabled);
    EXPECT_NE(b->actionByTag(ZorvaneAd::kPulseActionTag), nullptr);
  }
  EXPECT_EQ(ZorvaneAd::videoButtonStatus(), 2);
  platform::nativeSetVideoButtonStatus(0);
  for (auto* b : {direct, nested}) {
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->actionByTag(ZorvaneAd::kPulseActionTag), nullptr);
  }
}

TEST_F(VideoButtonTest, AnActiveButtonPulsesToOnePointOneAndBack) {
  auto* b = make();
  runSeconds(0.8f);
  EXPECT_NEAR(b->scale(), 1.1f, 0.01f);
  runSeconds(0.8f);
  EXPECT_NEAR(b->scale(), 1.0f, 0.01f);
  // A quarter of the 1.6 second cycle into the second round: growth past 1.02 shows that the pulse
  // repeats.
  runSeconds(0.4f);
  EXPECT_GT(b->scale(), 1.02f);
  // Dimming in the middle of a pulse must put the scale back to exactly 1, not leave the button
  // enlarged.
  platform::nativeSetVideoButtonStatus(1);
  EXPECT_FLOAT_EQ(b->scale(), 1.f);
}

}  // namespace
