/*
 * Checks that application events reach the running scene and that a plain base scene takes them
 * without effect. The tests drive the shared stage::Director: they make a scene, run it, then send
 * background, foreground or key events and look at the scene's counters. The last test calls the
 * app delegate directly and looks at the shared audio state instead.
 */
#include "shell/base_scene.h"

#include "shell/app_delegate.h"
#include "stage/data/audio.h"
#include "stage/input.h"
#include "startup_fixture.h"

namespace {

// Counts each callback, so a test can tell one delivery from none or from several.
class CountingScene : public CBaseScene {
 public:
  static CountingScene* create() { return stage::makeAutoreleased<CountingScene>(); }
  void EnterBackGround() override { ++background; }
  void EnterForeGround() override { ++foreground; }
  void onBackKey() override { ++backs; }
  int background = 0, foreground = 0, backs = 0;
};

class BaseSceneTest : public StartupTest {};

TEST_F(BaseSceneTest, BackgroundAndForegroundReachTheRunningScene) {
  auto* scene = CountingScene::create();
  stage::Director::instance().runWithScene(scene);
  stage::Director::instance().enterBackground();
  EXPECT_EQ(scene->background, 1);
  EXPECT_EQ(scene->foreground, 0);
  stage::Director::instance().enterForeground();
  EXPECT_EQ(scene->foreground, 1);
}

TEST_F(BaseSceneTest, TheBackKeyReleaseReachesTheScene) {
  auto* scene = CountingScene::create();
  stage::Director::instance().runWithScene(scene);
  stage::Director::instance().frame(1.f / 60.f);
  auto& input = stage::Director::instance().input();
  input.keyDown(stage::Key::Back);
  EXPECT_EQ(scene->backs, 0);  // acts on release
  input.keyUp(stage::Key::Back);
  EXPECT_EQ(scene->backs, 1);
  input.keyDown(stage::Key::A);
  input.keyUp(stage::Key::A);
  // The count stays at 1: releasing another key is not a back request.
  EXPECT_EQ(scene->backs, 1);
}

TEST_F(BaseSceneTest, ThePlainBaseSceneIgnoresEverything) {
  auto* scene = CBaseScene::create();
  ASSERT_NE(scene, nullptr);
  stage::Director::instance().runWithScene(scene);
  stage::Director::instance().enterBackground();
  stage::Director::instance().enterForeground();
  // A release without a press before it must also leave the scene running.
  stage::Director::instance().input().keyUp(stage::Key::Back);
  EXPECT_EQ(stage::Director::instance().runningScene(), scene);
}

TEST_F(BaseSceneTest, ComingBackResumesMusicAndEffects) {
  auto& audio = stage::Audio::instance();
  audio.start(true);
  // Effects are paused by hand first, so the resume is tested even if going to the background
  // pauses nothing itself.
  audio.pauseAllEffects();
  shell::AppDelegate delegate;
  delegate.applicationDidEnterBackground();
  EXPECT_TRUE(audio.effectsPaused());
  delegate.applicationWillEnterForeground();
  EXPECT_FALSE(audio.effectsPaused());
}

}  // namespace
