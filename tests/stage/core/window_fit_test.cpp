// How the design sits in windows of any shape.
#include "stage/window_fit.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

TEST(WindowFit, TheDesignKeepsItsShapeInAnyWindow) {
  struct Case {
    int w, h;
    PixelRect want;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},        // the design's own shape: no bars
      {541, 960, {0, 0, 541, 960}},        // within a pixel: still none
      {900, 1000, {168, 0, 731, 1000}},    // too wide: bars left and right
      {800, 1400, {6, 0, 794, 1400}},
      {540, 1200, {0, 120, 540, 1080}},    // too tall: bars above and below
      {1920, 1080, {656, 0, 1264, 1080}},  // a landscape screen in full screen
      {0, 960, {}},
  };
  for (const auto& c : cases) {
    const PixelRect v = designViewport(c.w, c.h);
    EXPECT_EQ(v, c.want) << c.w << "x" << c.h;
    if (v.empty()) continue;
    // Circles stay round: the area has the design's shape to within a pixel.
    EXPECT_NEAR(double(v.x1 - v.x0) / (v.y1 - v.y0), 720.0 / 1280.0, 1.0 / (v.y1 - v.y0) + 1.0 / c.w) << c.w;
  }
}

TEST(WindowFit, AResizeIsAnsweredWithTheNearestDesignShape) {
  EXPECT_EQ(nearestDesignShape(900, 1000), (WindowSize{712, 1266}));
  EXPECT_EQ(nearestDesignShape(540, 960), (WindowSize{540, 960}));
  EXPECT_EQ(nearestDesignShape(100, 100), (WindowSize{270, 480})) << "never below the smallest window";
  const WindowSize wide = nearestDesignShape(1600, 500);
  EXPECT_NEAR(double(wide.w) / wide.h, 9.0 / 16.0, 0.002);
}

TEST(WindowFit, AnAnswerNeverOutgrowsTheRoomOnScreen) {
  // Room: a 1024-px tall work area less a 30-px frame; widening a 673 x 1196 window by hand.
  const WindowSize room{1280, 994};
  struct Case { int w, h; } asked[] = {{973, 1196}, {3000, 3000}, {540, 960}, {1600, 500}, {100, 100}};
  for (const Case& c : asked) {
    const WindowSize got = nearestDesignShape(c.w, c.h, 270, room);
    EXPECT_LE(got.w, room.w) << c.w << "x" << c.h;
    EXPECT_LE(got.h, room.h) << c.w << "x" << c.h;
    EXPECT_NEAR(double(got.w) / got.h, 9.0 / 16.0, 0.004) << c.w << "x" << c.h;
  }
  EXPECT_EQ(nearestDesignShape(3000, 3000, 270, room), (WindowSize{559, 994})) << "the tallest that fits";
  EXPECT_EQ(nearestDesignShape(540, 960, 270, room), (WindowSize{540, 960})) << "a size that fits is kept";
  EXPECT_EQ(nearestDesignShape(3000, 3000, 270, WindowSize{400, 2000}), (WindowSize{400, 711}))
      << "a narrow room bounds the width";
}

TEST(WindowFit, TouchesOnTheBarsReachNothingUnlessATouchIsUnderWay) {
  const PixelRect v{168, 0, 731, 1000};
  EXPECT_FALSE(surfaceToDesign(100, 500, v));
  EXPECT_FALSE(surfaceToDesign(800, 500, v));
  const auto centre = surfaceToDesign(450, 500, v);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 360, 1);
  EXPECT_NEAR(centre->y, 640, 1);
  const auto corner = surfaceToDesign(168, 0, v);
  ASSERT_TRUE(corner);
  EXPECT_NEAR(corner->x, 0, 0.01);
  EXPECT_NEAR(corner->y, 1280, 0.01) << "the top left of the window is the top of the design (y up)";
  const auto clamped = surfaceToDesign(50, 1200, v, true);
  ASSERT_TRUE(clamped);
  EXPECT_NEAR(clamped->x, 0, 0.01);
  EXPECT_NEAR(clamped->y, 0, 0.01);
}

TEST(WindowFit, TheKeptGeometryReadsBackAndRejectsDamage) {
  const WindowGeometry g{30, 40, 540, 960, true};
  const auto back = parseWindowGeometry(formatWindowGeometry(g));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, 30);
  EXPECT_EQ(back->h, 960);
  EXPECT_TRUE(back->fullscreen);
  for (const char* bad : {"", "1 2 3", "0 0 10 10 0", "0 0 540 960 2", "0 0 540 960 0 x", "a b c d e",
                          "0 0 99999 960 0"})
    EXPECT_FALSE(parseWindowGeometry(bad)) << bad;
}

}  // namespace
}  // namespace stage
