// The start menu as a player sees it: which buttons it shows where, for each kind of host, and
// what each button does.
#include "start_app_session.h"

#include <cmath>

#include "framework/my_user_helper.h"
#include "shell/base_scene.h"
#include "shell/scene_registry.h"
#include "util/pub_time.h"

namespace {

using menutest::AppSession;
using menutest::SessionOptions;

constexpr float H = 1280.f;

// A picture with the position expected for the node that shows it.
struct Placed {
  const char* picture;
  float x, y;
};

// Demands exactly one node with the picture, so a button drawn twice fails as well as a missing
// one. The small tolerance absorbs float rounding in products such as H * 0.66f. A failed ASSERT
// leaves just this helper, and the calling test goes on to its next check.
void expectPlaced(AppSession& app, const Placed& p) {
  SCOPED_TRACE(p.picture);
  auto found = app.withPicture(p.picture);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NEAR(found[0]["x"].GetFloat(), p.x, 0.01);
  EXPECT_NEAR(found[0]["y"].GetFloat(), p.y, 0.01);
  EXPECT_TRUE(found[0]["visible"].GetBool());
}

// A stand-in for a game's screen, so the menu has somewhere to go.
stage::Scene* namedScene(const char* name) {
  CBaseScene* scene = CBaseScene::create();
  scene->setName(name);
  return scene;
}

// The root of the driver's tree is the running scene. While a fade is under way this is not yet
// the name of the screen being opened.
std::string runningSceneName(AppSession& app) {
  auto tree = app.cmd("tree");
  return tree["tree"]["name"].GetString();
}

TEST(StartMenu, TheSixGameMenuShowsEveryGameTheServiceRowAndTheVideoButton) {
  AppSession app;
  const Placed placed[] = {
      {"StartScene/Bg.png", 360, 640},
      {"MoreGameStartScene/Sudoku.png", 360, H * 0.66f},
      {"MoreGameStartScene/susuan.png", 360, H * 0.66f - 120},
      {"MoreGameStartScene/Drag.png", 360, H * 0.66f - 240},
      {"MoreGameStartScene/shudu_LinePuzzle.png", 360, H * 0.66f - 360},
      {"MoreGameStartScene/shudu_HexPuzzle.png", 360, H * 0.66f - 480},
      {"MoreGameStartScene/shudu_NumberJoy.png", 360, H * 0.66f - 600},
      {"StartScene/Feedback.png", 640, 1205},
      {"StartScene/Share.png", 520, 1205},
  };
  for (const auto& p : placed) expectPlaced(app, p);
  EXPECT_TRUE(app.withPicture("StartScene/SiGong.png").empty());
  auto video = app.find("VideoBtn");
  ASSERT_TRUE(video.IsObject());
  EXPECT_FLOAT_EQ(video["x"].GetFloat(), 102);
  EXPECT_FLOAT_EQ(video["y"].GetFloat(), 850);
  EXPECT_EQ(video["z"].GetInt(), 10);
}

// The three sizes start at 58 % of the height and go down in steps of 155: 742.4, 587.4 and 432.4.
// None of the other games' pictures checked here may appear beside them.
TEST(StartMenu, Channel360WithoutAStoredRatingChoiceShowsTheThreeSudokuSizes) {
  SessionOptions o;
  o.answers = {"getAppChannelStatic 360"};
  AppSession app(o);
  expectPlaced(app, {"StartScene/SiGong.png", 360, H * 0.58f});
  expectPlaced(app, {"StartScene/LiuGong.png", 360, H * 0.58f - 155});
  expectPlaced(app, {"StartScene/JiuGong.png", 360, H * 0.58f - 310});
  EXPECT_TRUE(app.withPicture("MoreGameStartScene/Sudoku.png").empty());
  EXPECT_TRUE(app.withPicture("MoreGameStartScene/Drag.png").empty());
}

TEST(StartMenu, Channel360ShowsEveryGameOnceTheRatingSettingsChoseMode2) {
  SessionOptions o;
  // The version answered here has to match the end of the stored key below, because the rating
  // choice is looked up per version. With another version the choice would not be found and the
  // three sizes would show.
  o.answers = {"getAppChannelStatic 360", "getVersionName 3.1"};
  o.storeLines = {"KVL_Reputation_3.1 int 2"};
  AppSession app(o);
  EXPECT_EQ(app.withPicture("MoreGameStartScene/Sudoku.png").size(), 1u);
  EXPECT_TRUE(app.withPicture("StartScene/SiGong.png").empty());
}

// Slots in the service row are handed out from the right: without feedback, share moves from 520
// to 640.
TEST(StartMenu, AHiddenFeedbackButtonGivesItsSlotToTheShareButton) {
  SessionOptions o;
  o.answers = {"isShowFeedback 0"};
  AppSession app(o);
  EXPECT_TRUE(app.withPicture("StartScene/Feedback.png").empty());
  expectPlaced(app, {"StartScene/Share.png", 640, 1205});
}

// A question the host cannot answer counts as yes for both buttons, unlike an answer of 0, which
// hides the button.
TEST(StartMenu, AHostThatCannotAnswerStillShowsFeedbackAndShare) {
  SessionOptions o;
  o.answers = {"missing isShowFeedback", "missing isShowShare"};
  AppSession app(o);
  expectPlaced(app, {"StartScene/Feedback.png", 640, 1205});
  expectPlaced(app, {"StartScene/Share.png", 520, 1205});
}

TEST(StartMenu, ThePromotionButtonTakesTheNextFreeSlot) {
  SessionOptions o;
  o.answers = {"isShowShare 0"};
  // The maker must be registered before start-up, since the menu is built during it. It places its
  // node with the position and z it is given, so the checks below read back what the menu passed.
  o.beforeStart = [] {
    shell::registerNodeMaker(shell::makers::kPromotionButton, [](stage::Node* parent, float x, float y, int z) {
      stage::Node* n = stage::Node::create();
      n->setName("ShowAdsBtn");
      n->setPosition(x, y);
      parent->addChild(n, z);
      return n;
    });
  };
  AppSession app(o);
  auto promo = app.find("ShowAdsBtn");
  ASSERT_TRUE(promo.IsObject());
  // Feedback holds 640 and share is hidden, so the next free slot is 520, where share would
  // otherwise stand.
  EXPECT_FLOAT_EQ(promo["x"].GetFloat(), 520);
  EXPECT_FLOAT_EQ(promo["y"].GetFloat(), 1205);
  EXPECT_EQ(promo["z"].GetInt(), 9);
  // Empties the registry so that the maker does not stay for a later session in the same process.
  shell::clearRegistry();
}

// No scene factory is registered here. The wait of 1.5 s outlasts the one-second fade of the
// arithmetic game, so a delayed change of scene would show too. The menu survives every tap, which
// is why one session serves all five buttons.
TEST(StartMenu, GameButtonsDoNothingUntilTheirGameIsPartOfTheBuild) {
  AppSession app;
  for (const char* picture : {"MoreGameStartScene/Drag.png", "MoreGameStartScene/susuan.png",
                              "MoreGameStartScene/shudu_LinePuzzle.png", "MoreGameStartScene/shudu_HexPuzzle.png",
                              "MoreGameStartScene/shudu_NumberJoy.png"}) {
    SCOPED_TRACE(picture);
    ASSERT_TRUE(app.tapPicture(picture));
    app.cmd("wait 1.5");
    EXPECT_TRUE(app.exists(CStartScene::kLayerName)) << "still on the menu";
  }
}

// Each case needs its own session, since a successful tap leaves the menu. A fade of 0 means the
// new screen is there within a few frames; the arithmetic game is the one that fades, for one
// second.
TEST(StartMenu, GameButtonsOpenTheirGames) {
  struct Case {
    const char* picture;
    const char* screen;
    float fade;
  } cases[] = {
      {"MoreGameStartScene/Drag.png", shell::scenes::kBlocks, 0},
      {"MoreGameStartScene/susuan.png", shell::scenes::kArithmetic, 1.0f},
      {"MoreGameStartScene/shudu_LinePuzzle.png", shell::scenes::kStarLink, 0},
      {"MoreGameStartScene/shudu_HexPuzzle.png", shell::scenes::kHex, 0},
      {"MoreGameStartScene/shudu_NumberJoy.png", shell::scenes::kPlusOne, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    // Stays -1 unless the hook runs, so a missing call cannot pass for a mode.
    int playMode = -1;
    SessionOptions o;
    // Both flags start as true so that their clearing by the hexagon game can be seen below.
    o.storeLines = {"pjlbx_has_popup_layer bool true", "is_pjlbx_gameLayer bool true"};
    // The lambdas capture locals of this loop pass by reference. That holds because the session
    // ends inside the same pass and the registry is cleared at its end.
    o.beforeStart = [&] {
      shell::registerSceneFactory(c.screen, [&] { return namedScene(c.screen); });
      shell::registerHook(shell::hooks::kArithmeticPlayMode, [&](int m) { playMode = m; });
    };
    AppSession app(o);
    ASSERT_TRUE(app.tapPicture(c.picture));
    app.cmd("frames 2");
    if (c.fade > 0) {
      EXPECT_NE(runningSceneName(app), c.screen) << "a fade takes its time";
      app.cmd("wait " + std::to_string(c.fade));
    }
    app.cmd("frames 2");
    EXPECT_EQ(runningSceneName(app), c.screen);
    // Wrapping the name in a std::string makes == compare the text and not two pointers.
    if (std::string(c.screen) == shell::scenes::kArithmetic) {
      EXPECT_EQ(playMode, 1);
    }
    if (std::string(c.screen) == shell::scenes::kHex) {
      EXPECT_FALSE(app.cmd("kv pjlbx_has_popup_layer")["value"].GetBool());
      EXPECT_FALSE(app.cmd("kv is_pjlbx_gameLayer")["value"].GetBool());
    }
    shell::clearRegistry();
  }
}

// The size index runs from 0 to 2 in the order of the pictures: four, six and nine cells. It is
// also the mode number the hook must receive.
TEST(StartMenu, ThePlainMenuOpensTheLevelListOfTheChosenSize) {
  for (int size = 0; size < 3; ++size) {
    SCOPED_TRACE(size);
    int mode = -1;
    SessionOptions o;
    o.answers = {"getAppChannelStatic 360"};
    o.beforeStart = [&] {
      shell::registerSceneFactory(shell::scenes::kSudokuLevels, [] { return namedScene("Levels"); });
      shell::registerHook(shell::hooks::kSudokuSetMode, [&](int m) { mode = m; });
    };
    AppSession app(o);
    const char* pictures[] = {"StartScene/SiGong.png", "StartScene/LiuGong.png", "StartScene/JiuGong.png"};
    ASSERT_TRUE(app.tapPicture(pictures[size]));
    // Checked directly after the tap, before any waiting: the mode is set at once and not when the
    // fade ends.
    EXPECT_EQ(mode, size);
    app.cmd("wait 1.0");
    EXPECT_NE(runningSceneName(app), "Levels") << "the fade lasts 1.5 s";
    // Together with the first wait this makes 1.6 s, just past the 1.5 s fade.
    app.cmd("wait 0.6");
    EXPECT_EQ(runningSceneName(app), "Levels");
    shell::clearRegistry();
  }
}

TEST(StartMenu, TheFeedbackButtonOpensTheHostsFeedbackPage) {
  AppSession app;
  // Clears the calls made during start-up, so what is read after the tap belongs to the button.
  app.hostCalls();
  ASSERT_TRUE(app.tapPicture("StartScene/Feedback.png"));
  auto calls = app.hostCalls();
  bool asked = false;
  for (const auto& c : calls)
    if (c.method == "showFeedback") {
      asked = true;
      ASSERT_EQ(c.args.size(), 1u);
      EXPECT_EQ(platform::hostValueToInt(c.args[0]), 0);
    }
  EXPECT_TRUE(asked);
}

TEST(StartMenu, APendingRatingVisitPaysFiveHundredWhenTheMenuOpens) {
  // A visit one hour before the session's start, in the text form the store keeps. An hour is long
  // enough to be paid, while the 60 s of the next test are not.
  const std::string visit = PUB_TmToStr(menutest::kSessionStart - 3600, "%Y-%m-%d %H:%M:%S");
  SessionOptions o;
  o.locale = "zh_CN";
  // With giveGold already true the first-run gift is not paid, so the balance rises by the 500 of
  // the rating alone.
  o.storeLines = {"user_lastComment string " + visit, "user_commentFlag int 2", "giveGold bool true"};
  int before = 0;
  // Read after the store lines are set and before the launch, because the reward is paid while the
  // menu opens.
  o.beforeStart = [&] { before = ns_common::MyUserHelper::getInstance()->getTotalUserGold(); };
  AppSession app(o);
  EXPECT_EQ(app.gold(), before + 500);
  auto toasts = AppSession::toasts(app.hostCalls());
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], "好评奖励 500 金币");
  // The marker takes the place of the visit's time once the reward is paid.
  EXPECT_STREQ(app.cmd("kv user_lastComment")["value"].GetString(), "REWARD");
  EXPECT_TRUE(app.cmd("kv deal_reputation_result")["value"].GetBool());
}

TEST(StartMenu, ARatingVisitOfAMomentAgoPaysNothingYet) {
  const std::string visit = PUB_TmToStr(menutest::kSessionStart - 60, "%Y-%m-%d %H:%M:%S");
  SessionOptions o;
  o.storeLines = {"user_lastComment string " + visit, "user_commentFlag int 2", "giveGold bool true"};
  int before = 0;
  o.beforeStart = [&] { before = ns_common::MyUserHelper::getInstance()->getTotalUserGold(); };
  AppSession app(o);
  EXPECT_EQ(app.gold(), before);
  // The time of the visit stays as it was stored, with no reward marker in its place.
  EXPECT_STREQ(app.cmd("kv user_lastComment")["value"].GetString(), visit.c_str());
}

}  // namespace
