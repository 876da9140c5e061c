// The start-up steps that layers above the shell register, and the first scene they choose.
#include <string>
#include <vector>

#include "shell/base_scene.h"
#include "stage/data/file_utils.h"
#include "startup_fixture.h"

namespace {

class StartupStepsTest : public StartupTest {
 protected:
  void TearDown() override {
    // Steps and the scene factory are registered through free functions, outside the fixture, and
    // their lambdas hold references to locals of the test. Each name used here is taken out again
    // so that a later start cannot call into a stack frame that is gone.
    for (const char* n : {"sudoku.settings", "sudoku.progress", "rankings", "params"}) shell::removeStartupStep(n);
    shell::setFirstSceneFactory(nullptr);
    StartupTest::TearDown();
  }
};

class MenuScene : public CBaseScene {
 public:
  static MenuScene* create() { return stage::makeAutoreleased<MenuScene>(); }
};

TEST_F(StartupStepsTest, StepsRunInOrderAfterTheTextsAndBeforeTheFirstScene) {
  std::vector<std::string> order;
  shell::addStartupStep("sudoku.settings", [&] {
    order.push_back("sudoku.settings");
    // The language's search list is in force by now.
    EXPECT_EQ(stage::FileUtils::instance().searchPaths().front(), "logo/en/");
    EXPECT_EQ(stage::Director::instance().runningScene(), nullptr);
  });
  shell::addStartupStep("sudoku.progress", [&] { order.push_back("sudoku.progress"); });
  shell::addStartupStep("rankings", [&] { order.push_back("rankings-old"); });
  // The name is the key: a second step under "rankings" displaces the first, so "rankings-old"
  // must show up neither in the names nor in the recorded order.
  shell::addStartupStep("rankings", [&] { order.push_back("rankings"); });  // replaces
  shell::addStartupStep("params", [&] { order.push_back("params"); });
  EXPECT_EQ(shell::startupStepNames(), "sudoku.settings,sudoku.progress,rankings,params");
  // The factory records itself in the same list as the steps, which proves it is called after the
  // last of them.
  shell::setFirstSceneFactory([&]() -> stage::Scene* {
    order.push_back("scene");
    return MenuScene::create();
  });

  ASSERT_TRUE(shell::runStartup());
  EXPECT_EQ(order, (std::vector<std::string>{"sudoku.settings", "sudoku.progress", "rankings", "params", "scene"}));
  EXPECT_NE(dynamic_cast<MenuScene*>(stage::Director::instance().runningScene()), nullptr);
}

TEST_F(StartupStepsTest, AFactoryThatFailsStillLeavesAScene) {
  shell::setFirstSceneFactory([]() -> stage::Scene* { return nullptr; });
  shell::runStartup();
  EXPECT_NE(dynamic_cast<CBaseScene*>(stage::Director::instance().runningScene()), nullptr);
}

// The step already reads a play count of 1, so the counters are written before the steps run. The
// second initApp() still returns true but repeats neither the step nor the count.
TEST_F(StartupStepsTest, FrameworkStepsRunOnceAfterTheCounters) {
  int runs = 0;
  zorvane::common::addInitAppStep([&] {
    ++runs;
    EXPECT_EQ(kv().getInt("user_playTimes"), 1);
  });
  ASSERT_TRUE(zorvane::common::initApp());
  ASSERT_TRUE(zorvane::common::initApp());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(kv().getInt("user_playTimes"), 1);
}

TEST_F(StartupStepsTest, TheGoogleChannelIsNoticed) {
  ASSERT_TRUE(host().setAnswer("getAppChannelStatic google"));
  ASSERT_TRUE(zorvane::common::initApp());
  EXPECT_TRUE(g_IsGoogleApp);
  // initApp() does its work once per start, so without this restart the second channel answer
  // would not be looked at. The flag must also fall back to false, not just be raised.
  restartApp();
  ASSERT_TRUE(host().setAnswer("getAppChannelStatic desktop"));
  ASSERT_TRUE(zorvane::common::initApp());
  EXPECT_FALSE(g_IsGoogleApp);
}

}  // namespace
