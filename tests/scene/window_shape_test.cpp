// The window keeps the design's shape: a resize to another shape is answered with the nearest
// 9:16 size, full screen letterboxes the design, and the size is kept for the next run.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "window_session.h"

namespace {

using windowtest::PrivateDisplay;
using windowtest::WindowApp;

// Drives tessera in a real window through script commands and compares the sizes it reports, which
// parse turns from JSON answer lines into Info values. One process is resized, put in full screen
// and back, then resized again. A second process on the same data folder is then asked for its
// size. Each command is followed by reading its answer, which keeps answers paired with commands.
struct Info {
  int width = 0, height = 0, pixelsW = 0, pixelsH = 0;
  int vx = 0, vy = 0, vw = 0, vh = 0;
  bool fullscreen = false;
};

// Anything that is not an object with a viewport, such as the empty line answer() gives on a
// timeout, yields the all-zero Info instead of reading missing members.
Info parse(const std::string& line) {
  rapidjson::Document d;
  d.Parse(line.c_str());
  Info i;
  if (!d.IsObject() || !d.HasMember("viewport")) return i;
  i.width = d["width"].GetInt();
  i.height = d["height"].GetInt();
  i.pixelsW = d["pixels"][0].GetInt();
  i.pixelsH = d["pixels"][1].GetInt();
  i.vx = d["viewport"][0].GetInt();
  i.vy = d["viewport"][1].GetInt();
  i.vw = d["viewport"][2].GetInt();
  i.vh = d["viewport"][3].GetInt();
  i.fullscreen = d["fullscreen"].GetBool();
  return i;
}

// Cross-multiplies to avoid fractions. The slack of 16 is one pixel of width: 711x1264 differs by
// 0, 712x1264 by 16 and passes, 713x1264 by 32 and fails.
bool designShaped(int w, int h) { return std::abs(w * 16 - h * 9) <= 16; }

TEST(WindowShape, ResizeFullScreenAndTheNextRun) {
  if (!windowtest::onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
  PrivateDisplay display;  // 800 x 1400
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  char dir[] = "/tmp/tessera-shape-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string data = std::string(dir) + "/data";
  {
    WindowApp app(display.name(), data);
    app.send("frames 2");
    ASSERT_EQ(app.answer(), "{\"ok\":true}") << app.errors();

    app.send("window 900 1000");
    const Info resized = parse(app.answer());
    EXPECT_TRUE(designShaped(resized.width, resized.height)) << resized.width << "x" << resized.height;
    // The slack is a twentieth of 900000, so 45000; 711x1264 has 898704 and fits.
    EXPECT_NEAR(resized.width * resized.height, 900 * 1000, 900 * 1000 / 20) << "about the area asked for";
    EXPECT_EQ(resized.vx, 0);
    EXPECT_EQ(resized.vw, resized.pixelsW) << "a 9:16 window needs no bars";

    app.send("fullscreen");
    const Info full = parse(app.answer());
    EXPECT_TRUE(full.fullscreen);
    EXPECT_EQ(full.pixelsW, 800);
    EXPECT_EQ(full.pixelsH, 1400);
    // At the full height of 1400 the exact width is 787.5, so 787 or 788 both pass, and either
    // leaves a left bar of 6.
    EXPECT_TRUE(designShaped(full.vw, full.vh)) << "circles stay round: " << full.vw << "x" << full.vh;
    EXPECT_EQ(full.vh, 1400);
    EXPECT_EQ(full.vx, (800 - full.vw) / 2) << "centred between two bars";

    app.send("fullscreen");
    const Info back = parse(app.answer());
    EXPECT_FALSE(back.fullscreen);
    EXPECT_EQ(back.width, resized.width);
    app.send("window 600 1200");
    const Info second = parse(app.answer());
    EXPECT_TRUE(designShaped(second.width, second.height));
    app.send("quit");
    // The answer is read and the exit awaited before the next process opens the same data folder.
    app.answer();
    EXPECT_EQ(app.end(10000), 0) << app.errors();

    // No window command goes to this process, so it reports the size it started with.
    WindowApp again(display.name(), data);
    again.send("windowinfo");
    const Info kept = parse(again.answer());
    EXPECT_EQ(kept.width, second.width) << "the size is kept between runs";
    EXPECT_EQ(kept.height, second.height);
    again.send("quit");
    again.answer();
    EXPECT_EQ(again.end(10000), 0) << again.errors();
  }
  // WindowApp leaves a data folder that was passed to it in place, so the test removes it.
  std::filesystem::remove_all(dir);
}

}  // namespace
