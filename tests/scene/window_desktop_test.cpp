// The window on a desktop with a window manager: it comes back where it was left, a resize never
// makes it larger than the screen's work area, it carries the app's icon and its name in the
// player's language, and a HiDPI desktop's scale sets its first size.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "window_session.h"

namespace {

using windowtest::PrivateDisplay;
using windowtest::WindowApp;
using windowtest::WindowManager;

struct Info {
  int width = 0, height = 0, x = 0, y = 0;
  int frameTop = 0, frameBottom = 0;
};

Info parse(const std::string& line) {
  rapidjson::Document d;
  d.Parse(line.c_str());
  Info i;
  if (!d.IsObject() || !d.HasMember("frame")) {
    ADD_FAILURE() << "not a window answer: " << line;
    return i;
  }
  i.width = d["width"].GetInt();
  i.height = d["height"].GetInt();
  i.x = d["x"].GetInt();
  i.y = d["y"].GetInt();
  i.frameTop = d["frame"][0].GetInt();
  i.frameBottom = d["frame"][2].GetInt();
  return i;
}

class TempDir {
 public:
  TempDir() {
    char dir[] = "/tmp/tessera-desktop-XXXXXX";
    if (mkdtemp(dir)) path_ = dir;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string data() const { return path_ + "/data"; }

 private:
  std::string path_;
};

bool haveTools() { return windowtest::onPath("Xvfb") && windowtest::onPath("openbox") && windowtest::onPath("xprop"); }

// One run: frames for the window manager to frame the window, then where the window is.
Info runOnce(const std::string& display, const std::string& data, const std::vector<std::string>& script = {}) {
  WindowApp app(display, data);
  app.send("frames 5");
  EXPECT_EQ(app.answer(), "{\"ok\":true}") << app.errors();
  for (const std::string& line : script) {
    app.send(line);
    app.answer();
  }
  app.send("windowinfo");
  const Info info = parse(app.answer());
  app.send("quit");
  app.answer();
  EXPECT_EQ(app.end(10000), 0) << app.errors();
  return info;
}

TEST(WindowDesktop, TheWindowComesBackWhereItWasLeft) {
  if (!haveTools()) GTEST_SKIP() << "Xvfb, openbox and xprop are needed (scripts/deps.sh --test installs them)";
  PrivateDisplay display("1280x1024x24");
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowManager wm(display.name());
  ASSERT_TRUE(wm.ready()) << "openbox did not start";
  TempDir dir;
  const Info first = runOnce(display.name(), dir.data());
  EXPECT_GT(first.frameTop, 0) << "the window manager framed the window";
  for (int start = 2; start <= 4; ++start) {
    const Info again = runOnce(display.name(), dir.data());
    EXPECT_EQ(again.x, first.x) << "start " << start;
    EXPECT_EQ(again.y, first.y) << "start " << start << ": the window moved by its title bar";
  }
}

TEST(WindowDesktop, AResizeIsAnsweredWithASizeThatFitsTheWorkArea) {
  if (!haveTools()) GTEST_SKIP() << "Xvfb, openbox and xprop are needed (scripts/deps.sh --test installs them)";
  PrivateDisplay display("1280x1024x24");
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowManager wm(display.name());
  ASSERT_TRUE(wm.ready()) << "openbox did not start";
  TempDir dir;
  struct Case {
    const char* ask;
  } cases[] = {{"window 973 1196"}, {"window 3000 3000"}, {"window 600 2000"}};
  for (const Case& c : cases) {
    const Info got = runOnce(display.name(), dir.data(), {c.ask, "frames 5"});
    EXPECT_LE(got.frameTop + got.height + got.frameBottom, 1024) << c.ask << ": taller than the screen";
    EXPECT_NEAR(double(got.width) / got.height, 9.0 / 16.0, 0.004) << c.ask;
    EXPECT_GE(got.height, 900) << c.ask << ": as large as fits, not smaller";
  }
  const Info kept = runOnce(display.name(), dir.data());
  EXPECT_LE(kept.frameTop + kept.height + kept.frameBottom, 1024) << "the size kept for the next start fits too";
}

TEST(WindowDesktop, TheWindowCarriesTheIconAndTheNameInThePlayersLanguage) {
  if (!haveTools()) GTEST_SKIP() << "Xvfb, openbox and xprop are needed (scripts/deps.sh --test installs them)";
  PrivateDisplay display("1280x1024x24");
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowManager wm(display.name());
  ASSERT_TRUE(wm.ready()) << "openbox did not start";
  struct Case {
    const char* locale;
    const char* title;
  } cases[] = {{"en_US", "\"Tessera\""}, {"zh_CN", "\"Tessera 数独\""}, {"ja_JP", "\"Tessera 数独\""}};
  for (const Case& c : cases) {
    TempDir dir;
    WindowApp app(display.name(), dir.data(), {"--locale", c.locale});
    app.send("frames 5");
    ASSERT_EQ(app.answer(), "{\"ok\":true}") << app.errors();
    // The app waits for its next line now, with its window up: ask the X server about it.
    std::string list = windowtest::onDisplay(display.name(), "xprop -root _NET_CLIENT_LIST");
    const size_t hash = list.find('#');
    ASSERT_NE(hash, std::string::npos) << "no client window: " << list;
    const std::string id = list.substr(hash + 2, list.find_first_of(",\n", hash + 2) - hash - 2);
    const std::string name = windowtest::onDisplay(display.name(), "xprop -id " + id + " _NET_WM_NAME");
    EXPECT_NE(name.find(c.title), std::string::npos) << c.locale << ": " << name;
    const std::string icon = windowtest::onDisplay(display.name(), "xprop -id " + id + " _NET_WM_ICON");
    EXPECT_NE(icon.find("Icon ("), std::string::npos) << c.locale << ": no icon: " << icon.substr(0, 200);
    app.send("quit");
    app.answer();
    EXPECT_EQ(app.end(10000), 0) << app.errors();
  }
}

TEST(WindowDesktop, TheDesktopsScaleSetsTheFirstSize) {
  if (!haveTools() || !windowtest::onPath("xrdb")) GTEST_SKIP() << "Xvfb and xrdb are needed";
  PrivateDisplay display("1600x1800x24");
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  {
    TempDir dir;
    const Info plain = runOnce(display.name(), dir.data());
    EXPECT_EQ(plain.height, 960) << "no scale asked for";
  }
  windowtest::onDisplay(display.name(), "sh -c 'echo Xft.dpi: 144 | xrdb -merge'");
  TempDir dir;
  const Info scaled = runOnce(display.name(), dir.data());
  EXPECT_EQ(scaled.width, 810) << "Xft.dpi 144 is a scale of 1.5";
  EXPECT_EQ(scaled.height, 1440);
}

}  // namespace
