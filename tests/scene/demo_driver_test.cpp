// The driver against the engine demo (--demo): taps, swipes, waits, tree, shot, stored values,
// files, and what happens with commands that make no sense.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "driver_session.h"

namespace {

using tessera_test::DriverSession;

// Searches depth first and tests a node before its children, so of several nodes with one name the
// first in tree order wins. The result points into the parsed answer: keep that document alive
// while using it. Null when no node matches.
const rapidjson::Value* findNamed(const rapidjson::Value& node, const std::string& name) {
  if (node.HasMember("name") && name == node["name"].GetString()) return &node;
  if (node.HasMember("children"))
    for (auto& c : node["children"].GetArray())
      if (auto* f = findNamed(c, name)) return f;
  return nullptr;
}

// HasMember has to come first, since rapidjson asserts on reading a member that is absent. An "ok"
// that is not a boolean counts as a failure.
bool ok(const rapidjson::Document& d) { return d.HasMember("ok") && d["ok"].IsBool() && d["ok"].GetBool(); }

// A folder of this test alone: ctest runs test processes side by side, and other checkouts on
// the same machine run the same tests, so no fixed name under /tmp is safe.
std::string scratchDir() {
  // mkdtemp needs the six X at the end and overwrites them in place, so after the call tmpl itself
  // holds the name of the created folder.
  std::string tmpl = (std::filesystem::temp_directory_path() / "tessera-demo-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

TEST(DemoDriver, TapsAndASwipeShowInTheTree) {
  DriverSession app({"--demo"});
  EXPECT_TRUE(ok(app.send("tap 360 590")));
  EXPECT_TRUE(ok(app.send("tap 360 590")));
  // The finger travels 480 to the left, which turns one page: the indicator must then read 2 of 3.
  EXPECT_TRUE(ok(app.send("drag 600 370 120 370")));
  EXPECT_TRUE(ok(app.send("wait 2")));
  auto tree = app.send("tree");
  ASSERT_TRUE(ok(tree)) << DriverSession::toJson(tree);
  // A reference into the answer, as are the pointers found below, so tree must outlive them all.
  const auto& root = tree["tree"];
  EXPECT_STREQ(root["kind"].GetString(), "Scene");
  auto* button = findNamed(root, "count_button");
  ASSERT_NE(button, nullptr);
  EXPECT_STREQ((*button)["text"].GetString(), "Pressed 2 times");
  EXPECT_STREQ((*button)["kind"].GetString(), "Button");
  EXPECT_STREQ((*button)["picture"].GetString(), "demo/button.png");
  EXPECT_EQ((*button)["x"].GetDouble(), 360);
  EXPECT_EQ((*button)["y"].GetDouble(), 590);
  auto* indicator = findNamed(root, "page_indicator");
  ASSERT_NE(indicator, nullptr);
  EXPECT_STREQ((*indicator)["text"].GetString(), "page 2 of 3");
  // The second page now fills the view's window.
  auto* page2 = findNamed(root, "page2");
  auto* pages = findNamed(root, "pages");
  ASSERT_TRUE(page2 && pages);
  // Compares the first number of both boxes. The half unit of tolerance allows for rounding in the
  // page's position.
  EXPECT_NEAR((*page2)["box"][0].GetDouble(), (*pages)["box"][0].GetDouble(), 0.5);
  auto found = app.send("find page_indicator");
  EXPECT_STREQ(found["found"]["text"].GetString(), "page 2 of 3");
  EXPECT_FALSE(found["found"].HasMember("children"));
  // An unknown name is answered with a null "found" and is no refused command, which is why the
  // run can still end with status 0.
  EXPECT_TRUE(app.send("find no_such_node")["found"].IsNull());
  EXPECT_EQ(app.finish(), 0);
}

TEST(DemoDriver, TouchPhasesOneByOne) {
  DriverSession app({"--demo"});
  EXPECT_TRUE(ok(app.send("down 360 590")));
  EXPECT_TRUE(ok(app.send("frames 2")));
  // A finger that drifts by 2 in each direction between down and up still presses the button.
  EXPECT_TRUE(ok(app.send("move 362 592")));
  EXPECT_TRUE(ok(app.send("up 362 592")));
  // Released outside: no press.
  app.send("down 360 590");
  app.send("move 360 300");
  app.send("up 360 300");
  // Two touches began on the button, but the second was let go 290 above it, so the count stays at
  // 1.
  EXPECT_STREQ(app.send("find count_button")["found"]["text"].GetString(), "Pressed 1 time");
  EXPECT_EQ(app.finish(), 0);
}

TEST(DemoDriver, ShotIsAPictureOfTheWholeScreen) {
  DriverSession app({"--demo"});
  // Places the picture beside the data directory, under that directory's unique name: /tmp/D
  // becomes /tmp/D/../D-shot.png. The session's own cleanup does not reach it there, hence the
  // remove below.
  std::string png = app.dataDir() + "/../" + std::filesystem::path(app.dataDir()).filename().string() + "-shot.png";
  ASSERT_TRUE(ok(app.send("shot " + png)));
  SDL_Surface* s = IMG_Load(png.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 720);
  EXPECT_EQ(s->h, 1280);
  // Something is drawn: the picture is far from one flat colour.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  auto* px = static_cast<uint32_t*>(rgba->pixels);
  std::set<uint32_t> colours;
  // Samples every 97th of the 921600 pixels, about 9500. A row of 720 is no multiple of 97, so the
  // samples fall on changing columns. The mask drops alpha, leaving only differences in colour to
  // count.
  for (int i = 0; i < rgba->w * rgba->h; i += 97) colours.insert(px[i] & 0xffffff);
  EXPECT_GT(colours.size(), 20u);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
  std::filesystem::remove(png);
  EXPECT_FALSE(ok(app.send("shot /no/such/dir/x.png")));
  // The one refused shot is enough to turn the exit status to 1.
  EXPECT_EQ(app.finish(), 1);
}

TEST(DemoDriver, FadeToTheSecondSceneAndBack) {
  DriverSession app({"--demo"});
  app.send("tap 360 100");
  app.send("wait 0.2");
  // Only 0.2 s after the tap the root must still be the old scene; a further second later it is
  // the new one.
  EXPECT_STREQ(app.send("tree")["tree"]["name"].GetString(), "demo") << "still fading";
  app.send("wait 1");
  EXPECT_STREQ(app.send("tree")["tree"]["name"].GetString(), "second");
  EXPECT_TRUE(ok(app.send("back")));
  app.send("wait 1");
  EXPECT_STREQ(app.send("tree")["tree"]["name"].GetString(), "demo");
  EXPECT_EQ(app.finish(), 0);
}

TEST(DemoDriver, BadCommandsAnswerOkFalseAndTheRunGoesOn) {
  DriverSession app({"--demo"});
  // Covers missing, non-numeric and negative arguments, a value that does not match its type, an
  // unknown type, paths out of the data directory, a missing file, a move with no finger down, and
  // a quit with an extra word, which must not stop the app.
  const char* bad[] = {"bogus",           "tap 1",          "tap one two",      "frames -3",
                       "frames x",        "wait soon",      "drag 1 2 3",       "key nonsense",
                       "setkv k int 1.5", "setkv k colour 3", "file ../secret",  "file /etc/passwd",
                       "file missing.txt", "move 1 1",      "time noon",        "quit now"};
  for (const char* c : bad) {
    auto r = app.send(c);
    EXPECT_FALSE(ok(r)) << c;
    EXPECT_TRUE(r.HasMember("error") && r["error"].IsString() && r["error"].GetStringLength() > 0) << c;
  }
  // Comments and blank lines get no answer; the next command still works.
  app.sendOnly("# a comment");
  app.sendOnly("");
  // send() also makes up an ok:false document with an error when the app is silent, so this true
  // answer is what proves the app survived the loop.
  EXPECT_TRUE(ok(app.send("frames 1  # trailing comment")));
  EXPECT_EQ(app.finish(), 1);
}

TEST(DemoDriver, QuitStopsWithStatusZeroWhenAllWentWell) {
  DriverSession app({"--demo"});
  EXPECT_TRUE(ok(app.send("frames 3")));
  EXPECT_TRUE(ok(app.send("quit")));
  EXPECT_EQ(app.finish(), 0);
}

TEST(DemoDriver, StoredValuesSurviveTheNextRun) {
  std::string dir;
  {
    DriverSession app({"--demo"});
    // Needed before the block ends, or the destructor deletes the folder that the second run
    // reads.
    app.keepDataDir();
    dir = app.dataDir();
    // A key never stored gives null, not an error.
    EXPECT_TRUE(app.send("kv level")["value"].IsNull());
    EXPECT_TRUE(ok(app.send("setkv level int 12")));
    EXPECT_TRUE(ok(app.send("setkv sound bool false")));
    EXPECT_TRUE(ok(app.send("setkv speed double 1.25")));
    EXPECT_TRUE(ok(app.send("setkv greeting string hello there, world")));
    // The quotes keep the outer blanks and the #, which would otherwise begin a comment; they are
    // not part of the stored value.
    EXPECT_TRUE(ok(app.send("setkv quoted string \"  padded # not a comment \"")));
    EXPECT_EQ(app.send("kv level")["value"].GetInt(), 12);
    EXPECT_EQ(app.finish(), 0);
  }
  // Given a directory, the session does not own it and leaves it behind, so the test removes it at
  // the end.
  DriverSession again({"--demo"}, dir);
  EXPECT_EQ(again.send("kv level")["value"].GetInt(), 12);
  EXPECT_FALSE(again.send("kv sound")["value"].GetBool());
  EXPECT_DOUBLE_EQ(again.send("kv speed")["value"].GetDouble(), 1.25);
  EXPECT_STREQ(again.send("kv greeting")["value"].GetString(), "hello there, world");
  EXPECT_STREQ(again.send("kv quoted")["value"].GetString(), "  padded # not a comment ");
  auto f = again.send("file kvstore.db");
  ASSERT_TRUE(ok(f));
  EXPECT_GT(f["size"].GetInt(), 0);
  // 20 base64 characters are five groups of 3 bytes, exactly the 15 characters of the header text.
  EXPECT_EQ(std::string(f["base64"].GetString()).substr(0, 20), "U1FMaXRlIGZvcm1hdCAz");  // "SQLite format 3"
  EXPECT_EQ(again.finish(), 0);
  std::filesystem::remove_all(dir);
}

TEST(DemoDriver, FileShowsBytesOfTheDataDirectory) {
  DriverSession app({"--demo"});
  std::filesystem::create_directories(app.dataDir() + "/saves");
  { std::ofstream(app.dataDir() + "/saves/a.bin", std::ios::binary) << std::string("ab\0c", 4); }
  auto f = app.send("file saves/a.bin");
  ASSERT_TRUE(ok(f));
  EXPECT_EQ(f["size"].GetInt(), 4);
  // The first three bytes, zero included, give YWIA; the lone c gives Yw and two padding signs. A
  // reader that stopped at the zero byte would lose the c.
  EXPECT_STREQ(f["base64"].GetString(), "YWIAYw==");
  // Starts in a folder that exists but climbs out of the data directory, so checking only the
  // start of the path would not catch it.
  EXPECT_FALSE(ok(app.send("file saves/../../outside")));
  EXPECT_EQ(app.finish(), 1);
}

TEST(DemoDriver, TimeAndBackgroundCommands) {
  DriverSession app({"--demo", "--time", "1700000000"});
  // 86399 s after the start time, one second short of a full day.
  EXPECT_TRUE(ok(app.send("time 1700086399")));
  EXPECT_TRUE(ok(app.send("background")));
  EXPECT_TRUE(ok(app.send("wait 1")));
  EXPECT_TRUE(ok(app.send("foreground")));
  EXPECT_TRUE(ok(app.send("key left")));
  EXPECT_EQ(app.finish(), 0);
}

TEST(DemoDriver, ScriptFileRunsAndAnswersEveryLine) {
  const std::string scratch = scratchDir();
  const std::string script = scratch + "/script.txt";
  {
    // The inner block closes the stream, so the script is fully written before the app opens it.
    std::ofstream s(script);
    // Five lines get an answer: two taps, find, nonsense and quit. The comment and the blank line
    // get none, and frames 1 comes after quit.
    s << "# press twice\ntap 360 590\ntap 360 590\n\nfind count_button\nnonsense\nquit\nframes 1\n";
  }
  const std::string out = scratch + "/script.out";
  const std::string data = scratch + "/data";
  std::string cmd = DriverSession::binary() + " --headless --demo --data-dir " + data + " --script " + script +
                    " > " + out + " 2>/dev/null";
  int status = std::system(cmd.c_str());
  // The refused line decides the status even though the script ends with a proper quit.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 5u) << "one answer a command, nothing after quit";
  EXPECT_NE(lines[2].find("Pressed 2 times"), std::string::npos);
  EXPECT_NE(lines[3].find("\"ok\":false"), std::string::npos);
  EXPECT_EQ(lines[4], "{\"ok\":true}");
  std::filesystem::remove_all(scratch);
}

TEST(DemoDriver, WithoutADisplayTheWindowModeSaysHowToRunHeadless) {
  const std::string scratch = scratchDir();
  const std::string out = scratch + "/stderr";
  const std::string data = scratch + "/data";
  // Both variables are unset so that the run finds no display on a desktop machine either. Only
  // stderr is kept, since the message is expected there.
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + DriverSession::binary() + " --data-dir " +
                    data + " 2> " + out + " > /dev/null";
  int status = std::system(cmd.c_str());
  EXPECT_NE(WEXITSTATUS(status), 0);
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // The message must be the only line on stderr. ASSERT stops the test before lines[0] is read
  // from an empty vector.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("--headless --script"), std::string::npos) << lines[0];
  std::filesystem::remove_all(scratch);
}

}  // namespace
