// The driver inside the process: command parsing, answers, frames and simulated time, the
// command registry and the tree dump.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>

#include "stage/char_map_label.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "stage/input.h"
#include "stage/label.h"
#include "stage/layer.h"
#include "stage/sprite.h"
#include "util/app_clock.h"

namespace stage {
namespace {

// Runs driver commands as text lines inside the test process and checks the JSON answers together
// with what the commands did to the scene. The fixture points the process-wide singletons (files,
// key-value store, clock, director) at a fresh folder, a simulated clock and an empty scene. A
// test then adds nodes or listeners to that scene and sends lines through run(), which goes from
// Driver::execute to Driver::format to a parsed document. Because those singletons and the command
// registry outlive a test, TearDown has to undo what the tests set.
class DriverInProcess : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's store. The director is reset before the scene is created, so the scene starts on a
  // clean director.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tessera-driver-unit-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    FileUtils::instance().setWritableDir(dir_.string());
    KeyValueStore::instance().open((dir_ / "kvstore.db").string());
    appclock::enableSimulated(1'000'000);
    Director::instance().reset();
    scene_ = Scene::create();
    Director::instance().runWithScene(scene_);
  }
  // The store is closed before its folder is deleted. The commands go because the registry is
  // static: a leftover "host", for example, would answer in place of the built-in one that a test
  // expects to fail.
  void TearDown() override {
    Director::instance().reset();
    KeyValueStore::instance().close();
    std::filesystem::remove_all(dir_);
    Driver::removeCommand("echo");
    Driver::removeCommand("host");
    Driver::removeCommand("later");
  }
  // Sends one line and parses the formatted answer, so a reply that is not valid JSON fails in
  // whichever test sent it. The quit flag is dropped here; tests of quitting use Driver::run. The
  // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  rapidjson::Document run(const std::string& line) {
    bool quit = false;
    std::string out = Driver::format(Driver::execute(line, quit));
    rapidjson::Document d;
    d.Parse(out.c_str());
    EXPECT_FALSE(d.HasParseError()) << out;
    return d;
  }
  std::filesystem::path dir_;
  Scene* scene_ = nullptr;
};

// The frame count is noted at the down and subtracted at the up, so "up after 1" means exactly one
// frame ran between them, whatever the count was before.
TEST_F(DriverInProcess, TapGivesDownAFrameThenUp) {
  Node* n = Node::create();
  n->setSize(100, 100);
  scene_->addChild(n);
  std::string log;
  uint64_t downFrame = 0;
  TouchListener* l = listenTouches(n, true);
  l->onBegan = [&](const Touch& t) {
    downFrame = Director::instance().frameCount();
    log += "down(" + std::to_string(int(t.location.x)) + "," + std::to_string(int(t.location.y)) + ") ";
    return true;
  };
  l->onEnded = [&](const Touch&) {
    log += "up after " + std::to_string(Director::instance().frameCount() - downFrame) + " ";
  };
  EXPECT_TRUE(run("tap 50 60")["ok"].GetBool());
  EXPECT_EQ(log, "down(50,60) up after 1 ");
}

// The 100 units from x 100 to 200 over 4 frames make steps of 25: 125, 150, 175, 200. The release
// is stored negated, so one list shows both the moves and that the up came last, at 200.
TEST_F(DriverInProcess, DragSpreadsMovesOverTheFrames) {
  Node* n = Node::create();
  n->setSize(720, 1280);
  scene_->addChild(n);
  std::vector<float> xs;
  TouchListener* l = listenTouches(n, true);
  l->onBegan = [](const Touch&) { return true; };
  l->onMoved = [&](const Touch& t) { xs.push_back(t.location.x); };
  l->onEnded = [&](const Touch& t) { xs.push_back(-t.location.x); };
  uint64_t before = Director::instance().frameCount();
  EXPECT_TRUE(run("drag 100 100 200 100 4")["ok"].GetBool());
  EXPECT_EQ(xs, (std::vector<float>{125, 150, 175, 200, -200}));
  EXPECT_EQ(Director::instance().frameCount() - before, 4u);
}

// At 60 frames a second, 1.5 s is 90 frames and 1500 ms of ticks. The tick and the wall clock are
// read separately because the time command may set only the wall clock.
TEST_F(DriverInProcess, WaitRunsSixtyFramesASecondAndTimeMovesTheWallClock) {
  int64_t wall = appclock::nowSeconds();
  int64_t tick = appclock::tickMillis();
  uint64_t before = Director::instance().frameCount();
  EXPECT_TRUE(run("wait 1.5")["ok"].GetBool());
  EXPECT_EQ(Director::instance().frameCount() - before, 90u);
  EXPECT_EQ(appclock::tickMillis() - tick, 1500);
  EXPECT_EQ(appclock::nowSeconds() - wall, 1);  // 1.5 s on: the whole seconds moved by one
  EXPECT_TRUE(run("time 86399")["ok"].GetBool());
  EXPECT_EQ(appclock::nowSeconds(), 86399);
  run("frames 60");
  EXPECT_EQ(appclock::nowSeconds(), 86400);
  // 1500 ms from the wait plus 1000 ms from the 60 frames; the jump to 86399 in between added
  // nothing.
  EXPECT_EQ(appclock::tickMillis() - tick, 2500) << "the tick never jumps";
}

// A reply's JSON object is merged with the "ok" member, so its own members are read straight from
// the answer. The first line needs the built-in "host" still in place, hence it comes before
// addCommand.
TEST_F(DriverInProcess, RegisteredCommandsAddMembersAndReplaceBuiltIns) {
  EXPECT_EQ(run("host")["error"].GetString(), std::string("no testing host"));
  Driver::addCommand("echo", [](const std::vector<std::string>& args, const std::string& rest) {
    return DriverReply::success("{\"words\":" + std::to_string(args.size()) + ",\"rest\":\"" + rest + "\"}");
  });
  Driver::addCommand("host", [](const std::vector<std::string>&, const std::string&) {
    return DriverReply::success("{\"calls\":[]}");
  });
  auto e = run("echo  a  b   c ");
  EXPECT_TRUE(e["ok"].GetBool());
  EXPECT_EQ(e["words"].GetInt(), 3);
  // The rest keeps the spacing between words but loses the blanks before and after them, while the
  // word list ignores repeated blanks.
  EXPECT_STREQ(e["rest"].GetString(), "a  b   c");
  auto h = run("host");
  EXPECT_TRUE(h["ok"].GetBool());
  EXPECT_TRUE(h["calls"].IsArray());
  // Adding a name again replaces the earlier command. Its text does not parse as JSON, so the
  // answer turns into a failure that is itself well-formed, which run() checks.
  Driver::addCommand("echo", [](const std::vector<std::string>&, const std::string&) {
    return DriverReply::success("{not json");
  });
  auto broken = run("echo");
  EXPECT_FALSE(broken["ok"].GetBool());
}

TEST_F(DriverInProcess, FailuresCarryTheirErrorAndTheRunGoesOn) {
  // Eight lines give five answers: the blank line and the comment print nothing, and the "frames
  // 1" after quit is not run. The failed "nope" does not stop the script, but it makes the result
  // 1 instead of 0.
  std::istringstream script("frames 1\n\n# only a comment\nnope\nsetkv n int 3\nkv n\nquit\nframes 1\n");
  std::ostringstream out;
  EXPECT_EQ(Driver::run(script, out), 1);
  EXPECT_EQ(out.str(),
            "{\"ok\":true}\n"
            "{\"ok\":false,\"error\":\"unknown command: nope\"}\n"
            "{\"ok\":true}\n"
            "{\"ok\":true,\"value\":3}\n"
            "{\"ok\":true}\n");
  std::istringstream clean("frames 2\nkv n\n");
  std::ostringstream out2;
  EXPECT_EQ(Driver::run(clean, out2), 0);
}

// The benchmarks' drawcost: it names the small change it made and leaves the screen as it was.
TEST_F(DriverInProcess, DrawCostMeasuresAWholeFrameAndASmallChangeOfTheSmallestNode) {
  scene_->addChild(LayerColor::create(Color4B(10, 20, 30, 255)));
  Label* small = Label::create("7", 20);
  small->setName("seven");
  small->setPosition(100, 100);
  scene_->addChild(small);
  // The number is how many times to measure. With no name given, the driver picks the smallest
  // node, here the label rather than the coloured layer. Times are only checked to be
  // non-negative, since they depend on the machine.
  rapidjson::Document d = run("drawcost 5");
  ASSERT_TRUE(d["ok"].GetBool());
  EXPECT_GE(d["whole_ms"].GetDouble(), 0);
  EXPECT_GE(d["small_ms"].GetDouble(), 0);
  EXPECT_STREQ(d["node"].GetString(), "Label seven");
  EXPECT_GT(d["area"].GetInt64(), 0);
  // The limit is 921600 / 50 = 18432 square units, so a measurement that redrew the whole screen
  // would fail.
  EXPECT_LT(d["area"].GetInt64(), 720 * 1280 / 50);
  EXPECT_EQ(small->opacity(), 255) << "the change is undone";
  Label* named = Label::create("Chosen by name", 30);
  named->setName("chosen");
  named->setPosition(300, 600);
  scene_->addChild(named);
  // A name after the count overrides the choice by size: the smaller "seven" is still in the
  // scene.
  EXPECT_STREQ(run("drawcost 3 chosen")["node"].GetString(), "Label chosen");
  for (const char* bad : {"drawcost 0", "drawcost x", "drawcost 1 nowhere", "drawcost 1 2 3"})
    EXPECT_FALSE(run(bad)["ok"].GetBool()) << bad;
}

TEST_F(DriverInProcess, TreeDescribesEveryNodeWithWorldGeometry) {
  // The picture is made in memory and cached under a name, so the sprite needs no file and the
  // tree can report that name.
  TextureCache::instance().add("unit/pic.png", Texture::createSolid(40, 20, Color4B(1, 2, 3, 255)));
  LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 128), Size(200, 100));
  layer->setPosition(100, 100);
  layer->setName("layer");
  // The layer is added before the label but has the higher z, so the children's order in the tree
  // shows sorting by z and not by insertion.
  scene_->addChild(layer, 2);
  Sprite* s = Sprite::create("unit/pic.png");
  s->setPosition(50, 50);
  s->setRotation(90);
  s->setTag(9);
  s->setName("pic");
  layer->addChild(s);
  Label* l = Label::create("score", 20);
  l->setName("label");
  l->setVisible(false);
  scene_->addChild(l);
  auto t = run("tree");
  ASSERT_TRUE(t["ok"].GetBool());
  const auto& root = t["tree"];
  EXPECT_STREQ(root["kind"].GetString(), "Scene");
  ASSERT_EQ(root["children"].Size(), 2u);
  const auto& label = root["children"][0];  // z 0 before z 2
  EXPECT_STREQ(label["kind"].GetString(), "Label");
  EXPECT_STREQ(label["text"].GetString(), "score");
  EXPECT_FALSE(label["visible"].GetBool());
  const auto& lay = root["children"][1];
  EXPECT_STREQ(lay["kind"].GetString(), "LayerColor");
  EXPECT_EQ(lay["opacity"].GetInt(), 128);
  EXPECT_EQ(lay["z"].GetInt(), 2);
  const auto& pic = lay["children"][0];
  EXPECT_STREQ(pic["kind"].GetString(), "Sprite");
  EXPECT_STREQ(pic["picture"].GetString(), "unit/pic.png");
  EXPECT_EQ(pic["tag"].GetInt(), 9);
  // World position: the sprite's 50 within the layer plus the layer's own 100.
  EXPECT_EQ(pic["x"].GetDouble(), 150);
  EXPECT_EQ(pic["y"].GetDouble(), 150);
  // Turned a quarter: the 40 x 20 picture stands 20 wide and 40 high.
  EXPECT_EQ(pic["box"][0].GetDouble(), 140);
  // The box is left, bottom, width, height around the centre at 150: 150 - 20/2 = 140 and 150 -
  // 40/2 = 130.
  EXPECT_EQ(pic["box"][1].GetDouble(), 130);
  EXPECT_EQ(pic["box"][2].GetDouble(), 20);
  EXPECT_EQ(pic["box"][3].GetDouble(), 40);
  EXPECT_TRUE(pic["enabled"].GetBool());
  EXPECT_TRUE(pic["bright"].GetBool());
  // The texture cache is shared by the process and TearDown does not clear it.
  TextureCache::instance().clear();
}

// Each command sends a press followed by a release. A letter may be given in upper case; the
// listener's key is named in lower case.
TEST_F(DriverInProcess, KeysAndBackReachKeyListeners) {
  std::string log;
  KeyListener* k = listenKeys(scene_);
  k->onPressed = [&](Key key) { log += "+" + keyName(key); };
  k->onReleased = [&](Key key) { log += "-" + keyName(key); };
  run("back");
  run("key 5");
  run("key Z");
  EXPECT_EQ(log, "+back-back+5-5+z-z");
}

// A command whose answer waits for work on another thread: a script waits where it stands, a
// page starts it and settles it later; either way the answer is the same, and a wait that
// outlasts its limit fails with the command's own words.
TEST_F(DriverInProcess, WaitingCommandsAnswerOnceTheirWorkIsDone) {
  // The worker thread writes only this flag, which the command's callbacks read, so it is atomic.
  std::atomic<bool> done{false};
  std::atomic<int> blocked{-1};
  bool withBlock = false;
  int limitMs = 0;
  // The command holds references to this test's locals, so it must not be run once the test body
  // has ended; TearDown takes it out of the registry.
  Driver::addCommand("later", [&](const std::vector<std::string>&, const std::string&) {
    DriverWait w;
    w.ready = [&] { return done.load(); };
    if (withBlock)
      w.block = [&](int ms) {
        // Records the limit it was given; -1 afterwards means the driver polled ready instead. The
        // loop ignores that limit, so a case that sets block must also finish, or execute would
        // not return.
        blocked = ms;
        while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
      };
    w.answer = [] { return DriverReply::success("{\"came\":true}"); };
    w.lateError = "it did not come";
    w.limitMs = limitMs;
    return DriverReply::later(std::move(w));
  });
  // The caller must join the returned thread, since destroying a joinable std::thread ends the
  // process.
  auto finishSoon = [&] {
    return std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      done = true;
    });
  };
  struct Case {
    const char* what;
    bool finishes, block;
    const char* answer;
  };
  const Case cases[] = {
      {"polled until it came", true, false, "{\"ok\":true,\"came\":true}"},
      {"blocked on until it came", true, true, "{\"ok\":true,\"came\":true}"},
      {"never came", false, false, "{\"ok\":false,\"error\":\"it did not come\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    done = false;
    blocked = -1;
    withBlock = c.block;
    // A finishing case needs about 30 ms, so 20 s leaves ample room on a slow machine; the case
    // that never finishes waits out just 40 ms.
    limitMs = c.finishes ? 20000 : 40;
    std::thread worker;
    if (c.finishes) worker = finishSoon();
    bool quit = false;
    EXPECT_EQ(Driver::format(Driver::execute("later", quit)), c.answer);
    if (worker.joinable()) worker.join();
    EXPECT_EQ(blocked.load(), c.block ? 20000 : -1);
  }

  // The script runs the same way: the answer line comes before the next command runs.
  done = false;
  withBlock = false;
  limitMs = 20000;
  std::thread worker = finishSoon();
  std::istringstream script("later\nkv absent\n");
  std::ostringstream out;
  EXPECT_EQ(Driver::run(script, out), 0);
  worker.join();
  EXPECT_EQ(out.str(), "{\"ok\":true,\"came\":true}\n{\"ok\":true,\"value\":null}\n");

  // Begun, it waits without blocking until the work is done, then settles once for good.
  done = false;
  bool quit = false;
  DriverReply r = Driver::begin("later", quit);
  ASSERT_TRUE(r.waiting());
  // Asked twice, to show that an early settle leaves the reply waiting and can be repeated.
  EXPECT_FALSE(Driver::settle(r));
  EXPECT_FALSE(Driver::settle(r));
  done = true;
  EXPECT_TRUE(Driver::settle(r));
  EXPECT_FALSE(r.waiting());
  EXPECT_EQ(Driver::format(r), "{\"ok\":true,\"came\":true}");
  // With the flag down again, a settle that asked ready a second time would answer false.
  done = false;
  EXPECT_TRUE(Driver::settle(r)) << "a settled answer stays";
  EXPECT_EQ(Driver::format(r), "{\"ok\":true,\"came\":true}");

  // A begun wait past its limit settles as the late failure.
  limitMs = 0;
  DriverReply late = Driver::begin("later", quit);
  ASSERT_TRUE(late.waiting());
  EXPECT_TRUE(Driver::settle(late));
  EXPECT_EQ(Driver::format(late), "{\"ok\":false,\"error\":\"it did not come\"}");

  // Other commands never wait.
  DriverReply plain = Driver::begin("kv absent", quit);
  EXPECT_FALSE(plain.waiting());
  EXPECT_TRUE(Driver::settle(plain));
  EXPECT_EQ(Driver::format(plain), "{\"ok\":true,\"value\":null}");
}

}  // namespace
}  // namespace stage
