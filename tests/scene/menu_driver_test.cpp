// The start menu through build/tessera, as a script or another program drives it: the size
// chooser, the back key, the rewards with their toasts, the share texts, the menu a store
// channel gets, the picture guide, and screenshots in three languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver_session.h"

namespace {

using tessera_test::DriverSession;

// The screen size that expected positions are worked out from. The chooser rests at H * 0.57 =
// 729.6, the guide's dots sit at x 315 and 360 and at y = H / 20 = 64.
constexpr float W = 720.f, H = 1280.f;

// The member and its type are checked first because rapidjson asserts on a missing member or a
// wrong type. A reply without a boolean "ok" thus counts as a failure, but d itself must be an
// object.
bool ok(const rapidjson::Document& d) { return d.HasMember("ok") && d["ok"].IsBool() && d["ok"].GetBool(); }

// Walks depth first and adds a parent before its children, so out[0] is the first match in tree
// order. The pointers lead into the reply's document and last only as long as it does.
void collect(const rapidjson::Value& node, const std::function<bool(const rapidjson::Value&)>& want,
             std::vector<const rapidjson::Value*>& out) {
  if (want(node)) out.push_back(&node);
  if (node.HasMember("children"))
    for (auto& c : node["children"].GetArray()) collect(c, want, out);
}

// Matches the whole picture string and reads it from every node unchecked, so each node must carry
// one. The caller has to keep tree in a variable while it uses the result.
std::vector<const rapidjson::Value*> withPicture(const rapidjson::Document& tree, const std::string& picture) {
  std::vector<const rapidjson::Value*> out;
  collect(tree["tree"], [&](const rapidjson::Value& n) { return picture == n["picture"].GetString(); }, out);
  return out;
}

std::vector<const rapidjson::Value*> named(const rapidjson::Document& tree, const std::string& name) {
  std::vector<const rapidjson::Value*> out;
  collect(tree["tree"], [&](const rapidjson::Value& n) { return name == n["name"].GetString(); }, out);
  return out;
}

// Uses the node's own x and y, not its box: a node at 360, 64 gives "tap 360.000000 64.000000".
std::string tapAt(const rapidjson::Value& node) {
  return "tap " + std::to_string(node["x"].GetDouble()) + " " + std::to_string(node["y"].GetDouble());
}

// Taps the first node showing picture.
void tapPicture(DriverSession& app, const std::string& picture) {
  auto tree = app.send("tree");
  auto found = withPicture(tree, picture);
  // A failed assertion returns from this helper only. The test that called it is marked failed but
  // carries on with its next line.
  ASSERT_FALSE(found.empty()) << picture;
  ASSERT_TRUE(ok(app.send(tapAt(*found[0]))));
}

// A missing or non-integer value reads as 0, so the tests compare against the amount they read at
// the start.
int gold(DriverSession& app) {
  auto v = app.send("kv User_Gold");
  return v["value"].IsInt() ? v["value"].GetInt() : 0;
}

// The host calls since the last look, by method, with their first argument.
std::vector<std::pair<std::string, std::string>> hostCalls(DriverSession& app) {
  auto calls = app.send("host");
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& c : calls["calls"].GetArray()) {
    std::string first;
    // A call without a string as first argument is kept with "", so it still counts.
    if (c["args"].Size() > 0 && c["args"][0].IsString()) first = c["args"][0].GetString();
    out.emplace_back(c["method"].GetString(), first);
  }
  return out;
}

// Gives one entry per call of method, in call order, so size() is the number of calls even when
// the arguments are empty.
std::vector<std::string> argsOf(const std::vector<std::pair<std::string, std::string>>& calls, const std::string& method) {
  std::vector<std::string> out;
  for (const auto& [m, a] : calls)
    if (m == method) out.push_back(a);
  return out;
}

TEST(MenuDriver, TheSizeChooserDropsInBouncesAndLeavesWithTheBackKey) {
  DriverSession app;
  tapPicture(app, "MoreGameStartScene/Sudoku.png");
  std::vector<double> ys;
  // One sample per frame, so ys[i] is the box's height after i + 1 frames.
  for (int i = 0; i < 40; ++i) {
    app.send("frames 1");
    auto box = app.send("find MsgBox");
    ASSERT_TRUE(box["found"].IsObject());
    ys.push_back(box["found"]["y"].GetDouble());
  }
  const double rest = H * 0.57;
  // y grows upwards: the first sample has to lie above 829.6, well over the resting height.
  EXPECT_GT(ys.front(), rest + 100) << "it comes from above";
  // The first 15 samples are left out because the fall itself is above rest and would pass this
  // check. A later sample over 734.6 shows the box rising again.
  EXPECT_GT(*std::max_element(ys.begin() + 15, ys.end()), rest + 5) << "it bounces";
  EXPECT_NEAR(ys.back(), rest, 0.01);

  // Drops the calls made so far, so the counts below cover the back key alone.
  hostCalls(app);
  // The first back only closes the chooser and must not ask the host to exit; the second, with the
  // chooser gone, must ask exactly once.
  app.send("back");
  EXPECT_TRUE(app.send("find SelectItemLayer")["found"].IsNull());
  EXPECT_TRUE(argsOf(hostCalls(app), "showExitGameStatic").empty());
  app.send("back");
  EXPECT_EQ(argsOf(hostCalls(app), "showExitGameStatic").size(), 1u);
  EXPECT_EQ(app.finish(), 0);
}

struct VideoCase {
  const char* locale;
  const char* toast;
};

class MenuDriverVideo : public ::testing::TestWithParam<VideoCase> {};

TEST_P(MenuDriverVideo, AWatchedRewardVideoPaysOneHundredWithOneToast) {
  DriverSession app({"--locale", GetParam().locale});
  const int before = gold(app);
  auto video = app.send("find VideoBtn");
  ASSERT_TRUE(video["found"].IsObject());
  hostCalls(app);
  app.send(tapAt(video["found"]));
  app.send("frames 3");
  EXPECT_EQ(gold(app), before + 100);
  // Taken once and searched twice, since a second look would no longer hold these calls.
  auto calls = hostCalls(app);
  EXPECT_EQ(argsOf(calls, "showVideoStatic").size(), 1u);
  // Comparing the whole list checks the number of toasts as well as the text.
  EXPECT_EQ(argsOf(calls, "showHintStatic"), std::vector<std::string>{GetParam().toast});
  EXPECT_EQ(app.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuDriverVideo,
                         ::testing::Values(VideoCase{"en_US", "Get 100 Golds"}, VideoCase{"zh_CN", "得到100金币"},
                                           VideoCase{"ja_JP", "得100金貨"}));

// A locale without a region or with a hyphen is the same language everywhere on screen: the
// menu and its reward toast read it as the regular form does, not as English over Chinese
// pictures.
TEST(MenuDriver, ShortAndHyphenatedLocalesShowWhatTheirRegularFormShows) {
  struct Case {
    const char* given;
    const char* regular;
  } cases[] = {{"zh-CN", "zh_CN"}, {"zh", "zh_CN"}, {"ja", "ja_JP"}, {"ja-JP", "ja_JP"}};
  // Returns the menu's tree as JSON with a line for each toast after it, so one string comparison
  // covers both. The tree is taken before the tap, which keeps the effects of the reward out of
  // it.
  auto screen = [](const char* locale) {
    DriverSession app({"--locale", locale});
    app.send("frames 2");
    std::string seen = DriverSession::toJson(app.send("tree"));
    auto video = app.send("find VideoBtn");
    hostCalls(app);
    if (video["found"].IsObject()) app.send(tapAt(video["found"]));
    app.send("frames 3");
    for (const auto& toast : argsOf(hostCalls(app), "showHintStatic")) seen += "\ntoast " + toast;
    EXPECT_EQ(app.finish(), 0);
    return seen;
  };
  // Both spellings run in a session of their own, and the two strings must match to the byte.
  for (const auto& c : cases) EXPECT_EQ(screen(c.given), screen(c.regular)) << c.given;
}

TEST(MenuDriver, TwoSuccessfulSharesWithinADayPayTwentyOnce) {
  DriverSession app;
  const int before = gold(app);
  tapPicture(app, "StartScene/Share.png");
  app.send("wait 21");
  EXPECT_EQ(gold(app), before + 20);
  tapPicture(app, "StartScene/Share.png");
  app.send("wait 21");
  EXPECT_EQ(gold(app), before + 20);
  // The log was not read since the start, so it holds both shares: the second one did reach the
  // host and only its reward was withheld.
  auto shares = argsOf(hostCalls(app), "shareApp");
  EXPECT_EQ(shares.size(), 2u);
  EXPECT_EQ(app.finish(), 0);
}

TEST(MenuDriver, AScoreShareReplacesOnlyTheFirstPlaceholder) {
  DriverSession app;
  app.send("frames 1");
  app.send("answer param EnShare2 I scored {0}! Beat {0} if you can");
  hostCalls(app);
  ASSERT_TRUE(ok(app.send("shareapp 1234")));
  auto calls = app.send("host");
  // Stays empty when shareApp was never called, which fails the comparison below.
  std::string text;
  for (auto& c : calls["calls"].GetArray())
    if (std::string(c["method"].GetString()) == "shareApp") text = c["args"][0].GetString();
  EXPECT_EQ(text, "I scored 1234! Beat {0} if you can");  // the title; the message adds the share link
  EXPECT_EQ(app.finish(), 0);
}

TEST(MenuDriver, Channel360WithoutARatingChoiceGetsTheThreeButtonMenu) {
  // Must be set before the session starts and is removed right after, so that sessions of later
  // tests do not inherit the answer.
  setenv("TESSERA_HOST_ANSWERS", "getAppChannelStatic 360", 1);
  DriverSession app;
  unsetenv("TESSERA_HOST_ANSWERS");
  app.send("frames 1");
  auto tree = app.send("tree");
  for (const char* p : {"StartScene/SiGong.png", "StartScene/LiuGong.png", "StartScene/JiuGong.png"})
    EXPECT_EQ(withPicture(tree, p).size(), 1u) << p;
  // The three size buttons stand in place of the button that opens the chooser.
  EXPECT_TRUE(withPicture(tree, "MoreGameStartScene/Sudoku.png").empty());
  EXPECT_EQ(app.finish(), 0);
}

TEST(MenuDriver, AGuideFolderWithPictures124HasTwoPagesAndItsDots) {
  DriverSession app;
  const std::string folder = app.dataDir() + "/tips";
  std::filesystem::create_directories(folder);
  // Any picture will do; the menu's own background is at hand.
  auto shot = folder + "/1.png";
  ASSERT_TRUE(ok(app.send("shot " + shot)));
  std::filesystem::copy_file(shot, folder + "/2.png");
  std::filesystem::copy_file(shot, folder + "/4.png");
  auto answer = app.send("guide " + folder + " png");
  ASSERT_TRUE(ok(answer)) << DriverSession::toJson(answer);
  // Three pictures exist, but with number 3 missing only two pages are expected: 4 lies beyond the
  // gap.
  EXPECT_EQ(answer["pages"].GetInt(), 2);
  auto tree = app.send("tree");
  auto dots = named(tree, "GuideDot");
  ASSERT_EQ(dots.size(), 2u);
  std::vector<double> xs = {(*dots[0])["x"].GetDouble(), (*dots[1])["x"].GetDouble()};
  // Sorted so that the check does not depend on the order of the dots in the tree.
  std::sort(xs.begin(), xs.end());
  EXPECT_DOUBLE_EQ(xs[0], W / 2 - 45);
  EXPECT_DOUBLE_EQ(xs[1], W / 2);
  EXPECT_DOUBLE_EQ((*dots[0])["y"].GetDouble(), H / 20);
  app.send("tap 360 640");
  app.send("wait 0.5");
  // The highlight is now at 360, the place of the right-hand dot: the tap turned to the second
  // page.
  EXPECT_DOUBLE_EQ(app.send("find GuideHighlight")["found"]["x"].GetDouble(), W / 2);
  app.send("back");
  EXPECT_TRUE(app.send("find GuideLayerName")["found"].IsNull()) << "back closes the guide first";
  // The same back press must not go on to the menu beneath the guide.
  EXPECT_FALSE(app.send("find StartLayer")["found"].IsNull());
  EXPECT_EQ(app.finish(), 0);
}

TEST(MenuDriver, ScreenshotsInThreeLanguagesShowTheirOwnTexts) {
  const std::string dir = std::string(TESSERA_BINARY_DIR) + "/screens/menu";
  std::filesystem::create_directories(dir);
  // Collects six files, a menu and a chooser for each language. All 15 pairs are compared at the
  // end, so a chooser that failed to open would show up as equal to its menu.
  std::vector<std::string> shots;
  for (const char* locale : {"en_US", "zh_CN", "ja_JP"}) {
    DriverSession app({"--locale", locale});
    const std::string menu = dir + "/menu-" + locale + ".png";
    const std::string chooser = dir + "/chooser-" + locale + ".png";
    ASSERT_TRUE(ok(app.send("shot " + menu)));
    tapPicture(app, "MoreGameStartScene/Sudoku.png");
    // Lets the chooser finish dropping in before it is photographed.
    app.send("wait 1");
    ASSERT_TRUE(ok(app.send("shot " + chooser)));
    EXPECT_EQ(app.finish(), 0);
    for (const auto& f : {menu, chooser}) {
      std::ifstream in(f, std::ios::binary);
      shots.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // A size limit catches an empty or missing file, which would otherwise differ from the rest
      // and pass.
      EXPECT_GT(shots.back().size(), 10000u) << f;
    }
  }
  // Each language draws its own words: no two screens are the same picture.
  for (size_t i = 0; i < shots.size(); ++i)
    for (size_t j = i + 1; j < shots.size(); ++j) EXPECT_NE(shots[i], shots[j]) << i << " " << j;
}

}  // namespace
