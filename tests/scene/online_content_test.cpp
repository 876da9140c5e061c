// The online content end to end: tessera-server answers on free ports, the app is driven headless.
// The promotion button from the lists the worker fetched, the share configuration in a share and
// its daily reward, the rating prompt by its rule, the rating reward, and the rating mode
// the online rules choose.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "driver_session.h"
#include "../services/local_processes.h"

namespace {

using tessera_test::DriverSession;
namespace fs = std::filesystem;

constexpr int64_t kStart = 1767268800;  // 2026-01-01 12:00 UTC

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ok(const rapidjson::Document& d) { return d.IsObject() && d.HasMember("ok") && d["ok"].GetBool(); }

// A data folder whose settings point every online service at the local server.
class OnlineApp {
 public:
  OnlineApp() {
    dir_ = fs::temp_directory_path() / ("tessera-online-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    fs::create_directories(dir_);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.httpPort());
    writeFile(dir_ / "settings.json",
              "{\"share_server\":\"" + base + "\",\"ads_server\":\"" + base + "\",\"region_server\":\"" + base +
                  "\",\"time_server\":\"127.0.0.1\",\"time_port\":" + std::to_string(server.timePort()) +
                  ",\"param_server\":\"127.0.0.1\",\"param_port\":" + std::to_string(server.paramPort()) + "}");
  }
  ~OnlineApp() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(server.httpPort()); }
  // A session over this data folder at the given wall clock.
  std::unique_ptr<DriverSession> session(int64_t time, const std::string& locale = "en_US") {
    auto s = std::make_unique<DriverSession>(
        std::vector<std::string>{"--time", std::to_string(time), "--locale", locale}, dir_.string());
    s->send("frames 2");
    return s;
  }
  testsvc::LocalServer server;

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  fs::path dir_;
};

// The calls of one host method since the last "host", each as its argument at arg ("" without).
std::vector<std::string> hostMethods(DriverSession& app, const std::string& method, size_t arg = 0) {
  std::vector<std::string> out;
  auto calls = app.send("host");
  for (auto& c : calls["calls"].GetArray())
    if (c["method"].GetString() == method)
      out.push_back(c["args"].Size() > arg && c["args"][arg].IsString() ? c["args"][arg].GetString() : "");
  return out;
}

int gold(DriverSession& app) {
  auto v = app.send("kv User_Gold");
  return v["value"].IsInt() ? v["value"].GetInt() : -1;
}

bool tapNode(DriverSession& app, const std::string& name) {
  auto f = app.send("find " + name);
  if (!f["found"].IsObject()) return false;
  const auto& box = f["found"]["box"];
  const float x = box[0].GetFloat() + box[2].GetFloat() / 2, y = box[1].GetFloat() + box[3].GetFloat() / 2;
  return ok(app.send("tap " + std::to_string(x) + " " + std::to_string(y)));
}

bool found(DriverSession& app, const std::string& name) { return app.send("find " + name)["found"].IsObject(); }

TEST(OnlineContent, ThePromotionButtonShowsTheFetchedPictureAndOpensItsTarget) {
  OnlineApp online;
  const fs::path content = online.server.contentDir();
  writeFile(content / "kvl/pic/a.png", readFile(fs::path(TESSERA_BINARY_DIR) / "resources/PublicRes/pub/ico_video.png"));
  writeFile(content / "kvl/adsinfo1.txt",
            "version:3;order:0,1;{item:https://p.example/page?d=UUID,Puzzle Park," + online.base() +
                "/kvl/pic/a.png;item:https://p.example/two,Two," + online.base() + "/kvl/pic/gone.png;}");
  {
    auto app = online.session(kStart);
    EXPECT_FALSE(found(*app, "ShowAdsBtn"));  // nothing fetched yet
    ASSERT_TRUE(ok(app->send("online-pass")));
    EXPECT_TRUE(ok(app->send("file picads1_0_s.png")));
    EXPECT_EQ(app->finish(), 0);
  }
  auto app = online.session(kStart + 60);
  auto button = app->send("find ShowAdsBtn");
  ASSERT_TRUE(button["found"].IsObject()) << "the cached list shows its picture at the next start";
  const std::string picture = button["found"]["picture"].GetString();
  EXPECT_NE(picture.find("picads1_0_s.png"), std::string::npos) << picture;
  EXPECT_FLOAT_EQ(button["found"]["y"].GetFloat(), 1205);
  EXPECT_TRUE(found(*app, "ads_effect_bg1"));
  app->send("host");

  ASSERT_TRUE(tapNode(*app, "ShowAdsBtn"));
  app->send("frames 2");
  EXPECT_TRUE(found(*app, "weblayer"));
  auto calls = app->send("host");
  std::string opened, event;
  for (auto& c : calls["calls"].GetArray()) {
    const std::string m = c["method"].GetString();
    if (m == "openUrl") opened = c["args"][0].GetString();
    if (m == "onEvent" && std::string(c["args"][0].GetString()) == "show_ads") event = c["args"][1].GetString();
  }
  EXPECT_EQ(opened, "https://p.example/page?d=testing-device");
  EXPECT_EQ(event, opened);
  // The next record's picture never arrived: the button and its frame go.
  EXPECT_FALSE(found(*app, "ShowAdsBtn"));
  EXPECT_FALSE(found(*app, "ads_effect_bg1"));
  ASSERT_TRUE(tapNode(*app, "weblayer_close"));
  app->send("frames 2");
  EXPECT_FALSE(found(*app, "weblayer"));
  EXPECT_EQ(app->finish(), 0);
}

TEST(OnlineContent, TheShareCarriesTheServersTextAndPaysOnceADay) {
  OnlineApp online;
  writeFile(online.server.dataDir() / "share.json",
            R"({"en": {"kvl_sharecontent1": "Puzzles with friends! Download: http://old.example/", "kvl_shareurl1": "https://share.example/t"}})");
  auto app = online.session(kStart);
  ASSERT_TRUE(ok(app->send("online-pass")));
  const int start = gold(*app);
  app->send("host");
  ASSERT_TRUE(ok(app->send("shareapp -1")));
  const auto messages = hostMethods(*app, "shareApp", 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Puzzles with friends! Download: https://share.example/t");
  app->send("wait 21");  // the reward waits for the host's share screen to close
  EXPECT_EQ(gold(*app), start + 20);
  app->send("shareapp -1");
  app->send("wait 21");
  EXPECT_EQ(gold(*app), start + 20) << "one reward a day";
  app->send("time " + std::to_string(kStart + 86400 + 60));
  app->send("shareapp -1");
  app->send("wait 21");
  EXPECT_EQ(gold(*app), start + 40);
  EXPECT_EQ(app->finish(), 0);
}

TEST(OnlineContent, TheShareConfigurationIsFetchedOnceALocalDate) {
  constexpr int64_t kJan28Late = 1769644790;  // 2026-01-28 23:59:50 UTC
  constexpr int64_t kFeb28Late = 1772323190;  // 2026-02-28 23:59:50 UTC
  constexpr int64_t kMar1 = 1772323210;       // 2026-03-01 00:00:10 UTC
  OnlineApp online;
  auto serve = [&](const std::string& text) {
    writeFile(online.server.dataDir() / "share.json", R"({"*": {"kvl_sharecontent1": ")" + text + R"("}})");
  };
  auto shared = [](DriverSession& app) {
    app.send("host");
    app.send("shareapp -1");
    const auto m = hostMethods(app, "shareApp", 1);
    return m.empty() ? std::string() : m[0].substr(0, m[0].find(' '));
  };
  serve("first");
  auto app = online.session(kJan28Late);
  ASSERT_TRUE(ok(app->send("online-pass")));
  EXPECT_EQ(shared(*app), "first");
  serve("second");
  ASSERT_TRUE(ok(app->send("online-pass")));
  EXPECT_EQ(shared(*app), "first") << "the same day";
  app->send("time " + std::to_string(kFeb28Late));
  ASSERT_TRUE(ok(app->send("online-pass")));
  EXPECT_EQ(shared(*app), "second") << "the 28th of the next month is another day";
  serve("third");
  app->send("time " + std::to_string(kMar1));
  ASSERT_TRUE(ok(app->send("online-pass")));
  EXPECT_EQ(shared(*app), "third") << "past midnight";
  EXPECT_EQ(app->finish(), 0);
}

TEST(OnlineContent, TheRatingPromptFollowsFinishedGamesAndTheVisitPaysOnce) {
  OnlineApp online;
  int start = 0;
  {
    auto app = online.session(kStart);
    start = gold(*app);
    // Three game ends asking as the games do (showReputationDialog(scene, 3, 3)): the third prompts.
    for (int game = 1; game <= 3; ++game) {
      EXPECT_EQ(app->send("rating-prompt 3 3")["shown"].GetBool(), game == 3) << "game " << game;
      app->send("frames 20");
      EXPECT_EQ(found(*app, "GameReputationLayer"), game == 3) << "game " << game;
    }
    app->send("answer comment 1");
    app->send("host");
    ASSERT_TRUE(tapNode(*app, "reputation_yes"));
    app->send("frames 2");
    EXPECT_EQ(hostMethods(*app, "showCommentForResult").size(), 1u);
    EXPECT_FALSE(found(*app, "GameReputationLayer"));
    EXPECT_EQ(app->send("kv user_commentCount")["value"].GetInt(), 1);
    EXPECT_EQ(app->send("kv user_commentFlag")["value"].GetInt(), 2);
    // The player has been to the rating page: no prompt ever again, not even days later.
    app->send("time " + std::to_string(kStart + 3 * 86400));
    EXPECT_FALSE(app->send("rating-prompt 1 3")["shown"].GetBool());
    EXPECT_EQ(app->finish(), 0);
  }
  {
    auto app = online.session(kStart + 3 * 86400 + 400);  // the start menu pays once the visit is 360 s old
    EXPECT_EQ(gold(*app), start + 500);
    EXPECT_EQ(app->send("kv user_lastComment")["value"].GetString(), std::string("REWARD"));
    EXPECT_EQ(app->finish(), 0);
  }
  auto app = online.session(kStart + 4 * 86400);
  EXPECT_EQ(gold(*app), start + 500) << "the rating reward is paid once";
  EXPECT_EQ(app->finish(), 0);
}

TEST(OnlineContent, ThePromptRuleAsksOnceADayAtMostTwice) {
  OnlineApp online;
  auto app = online.session(kStart);
  EXPECT_TRUE(app->send("rating-prompt 1 3")["shown"].GetBool());
  EXPECT_FALSE(app->send("rating-prompt 1 3")["shown"].GetBool()) << "a second prompt the same day";
  app->send("time " + std::to_string(kStart + 86401));
  EXPECT_TRUE(app->send("rating-prompt 1 3")["shown"].GetBool());
  app->send("time " + std::to_string(kStart + 5 * 86400));
  EXPECT_FALSE(app->send("rating-prompt 1 3")["shown"].GetBool()) << "two prompts in the life of an install";
  EXPECT_EQ(app->finish(), 0);
}

TEST(OnlineContent, TheOnlineRulesAndTheRegionChooseTheRatingMode) {
  OnlineApp online;
  writeFile(online.server.dataDir() / "region.txt", "美国\n");
  writeFile(online.server.dataDir() / "parameters.json",
            R"({"*": {"AdrCommentSet2": "other=1.0.0=2,desktop=1.0.0=1,desktop=1.0.0=0"}})");
  auto app = online.session(kStart);
  // The rules are applied by the app's own threads once the region and the parameters came
  // from the server: frames pass in simulated time at once, so wait in real time too, with a
  // limit for a loaded machine.
  int mode = -1;
  for (int i = 0; i < 1000 && mode != 0; ++i) {
    app->send("wait 0.05");
    mode = app->send("rating-mode")["mode"].GetInt();
    if (mode != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(mode, 0) << "the last entry of this channel and version wins";
  EXPECT_EQ(app->send("kv KVL_USER_AREA")["value"].GetString(), std::string("美国"));
  EXPECT_FALSE(app->send("rating-prompt 1 3")["shown"].GetBool());
  EXPECT_EQ(app->finish(), 0);
}

}  // namespace
