// What ends up in the picture: sprites from PNG and JPEG, tints, colour layers, shapes, masks
// with holes, text in Latin, Chinese and Japanese, and resources that are missing or damaged.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "stage/clipping_node.h"
#include "stage/draw_node.h"
#include "stage/label.h"
#include "stage/layer.h"
#include "stage/sprite.h"
#include "stage_fixture.h"
#include "util/log.h"

namespace stage::testing {
namespace {

// Builds small scenes, draws them and compares single pixels with colours worked out by hand. A
// white layer lies behind everything, so a spot that nothing covers reads as white and blends have
// a known ground. Pictures come either from the shared texture cache, filled under made-up names,
// or from files written to the temp directory. World y points up and sprites sit centred on their
// position, which the sample points rely on.
class Drawing : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // The order of -100 keeps the white ground behind whatever a test adds at the default order.
    // It needs scene(), so the base set-up has to come first.
    scene()->addChild(LayerColor::create(Color4B(255, 255, 255, 255)), -100);
  }
  void TearDown() override {
    // The cache is one shared instance: without this, a picture added by one test would still be
    // found under its name in the next.
    TextureCache::instance().clear();
    StageTest::TearDown();
  }
  // Alpha is not compared, only red, green and blue. The default tolerance of 3 leaves room for
  // rounding in blends.
  static void expectColor(Color4B got, Color4B want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
  }
  static std::string tempPath(const std::string& name) {
    return std::string(::testing::TempDir()) + "/" + name;
  }
};

TEST_F(Drawing, SpritesShowTheirPictureTintedAndFaded) {
  // Filling the cache under this name lets Sprite::create find the picture without a file on disk.
  TextureCache::instance().add("test/white.png", Texture::createSolid(50, 50, Color4B(255, 255, 255, 255)));
  Sprite* plain = Sprite::create("test/white.png");
  plain->setColor(Color3B(0, 200, 0));
  plain->setPosition(100, 100);
  scene()->addChild(plain);
  Sprite* faded = Sprite::create("test/white.png");
  faded->setColor(Color3B(0, 0, 0));
  faded->setOpacity(128);
  faded->setPosition(300, 100);
  scene()->addChild(faded);
  draw();
  expectColor(pixel(100, 100), Color4B(0, 200, 0, 255));
  // The 50 unit square around (100, 100) ends at 125, so 124 is still inside and 127 is already
  // white ground.
  expectColor(pixel(124, 124), Color4B(0, 200, 0, 255));
  expectColor(pixel(127, 127), Color4B(255, 255, 255, 255));
  // Black at 128 of 255 over white leaves 255 - 128 = 127.
  expectColor(pixel(300, 100), Color4B(127, 127, 127, 255));
}

TEST_F(Drawing, PngAndJpegFilesLoad) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 30, 255));
  std::string png = tempPath("stage_red.png"), jpg = tempPath("stage_red.jpg");
  // An assertion, not an expectation: without the files the rest of the test means nothing.
  ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
  ASSERT_EQ(IMG_SaveJPG(s, jpg.c_str(), 95), 0);
  SDL_FreeSurface(s);
  Sprite* a = Sprite::create(png);
  Sprite* b = Sprite::create(jpg);
  EXPECT_EQ(a->size(), Size(40, 20));
  EXPECT_EQ(b->size(), Size(40, 20));
  a->setPosition(100, 500);
  b->setPosition(200, 500);
  scene()->addChild(a);
  scene()->addChild(b);
  draw();
  expectColor(pixel(100, 500), Color4B(200, 30, 30, 255));
  // JPEG is lossy even at quality 95, hence the wider tolerance than for the PNG.
  expectColor(pixel(200, 500), Color4B(200, 30, 30, 255), 8);
}

TEST_F(Drawing, MissingAndDamagedPicturesDrawNothingAndAreLoggedOnce) {
  std::string logFile = tempPath("stage_missing.log");
  // A log left by an earlier run could hold the same names and spoil the count below.
  std::remove(logFile.c_str());
  tlog::setFile(logFile.c_str());
  std::string damaged = tempPath("stage_damaged.png");
  {
    // The surrounding block closes the stream, so the bytes are on disk before a sprite tries to
    // load them.
    std::ofstream f(damaged, std::ios::binary);
    // A proper PNG signature followed by junk: the file looks like a PNG at its start and fails
    // only when it is decoded.
    f << "\x89PNG\r\n\x1a\n this is not really a picture";
  }
  Sprite* a = Sprite::create("nowhere/missing_picture.png");
  // The same missing name a second time: this must not add a second line to the log.
  Sprite* b = Sprite::create("nowhere/missing_picture.png");
  Sprite* c = Sprite::create(damaged);
  for (Sprite* s : {a, b, c}) {
    s->setPosition(360, 640);
    scene()->addChild(s);
    // A failed load still gives a usable sprite, one with no texture and an empty size, so callers
    // can place and add it as usual.
    EXPECT_EQ(s->texture(), nullptr);
    EXPECT_EQ(s->size(), Size());
  }
  // The name asked for is kept although nothing was loaded.
  EXPECT_EQ(a->picture(), "nowhere/missing_picture.png");
  draw();
  expectColor(pixel(360, 640), Color4B(255, 255, 255, 255));
  tlog::setFile("");
  std::ifstream in(logFile);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  size_t first = text.find("missing_picture.png");
  // Has to stop the test on failure: npos + 1 wraps round to 0, and the search below would then
  // start from the beginning.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("missing_picture.png", first + 1), std::string::npos) << text;
  EXPECT_NE(text.find("stage_damaged.png"), std::string::npos) << text;
}

TEST_F(Drawing, HalfOpaqueColourLayerBlends) {
  LayerColor* l = LayerColor::create(Color4B(255, 0, 0, 128), Size(100, 100));
  l->setPosition(0, 0);
  scene()->addChild(l);
  draw();
  // Red at 128 of 255 over white keeps red full and leaves 127 of the green and blue. The layer
  // covers 0 to 100 from its corner, so x = 150 is untouched.
  expectColor(pixel(50, 50), Color4B(255, 127, 127, 255));
  expectColor(pixel(150, 50), Color4B(255, 255, 255, 255));
}

TEST_F(Drawing, CirclesAndPolygonsFillTheirShape) {
  DrawNode* d = DrawNode::create();
  d->drawCircle(Vec2(200, 200), 50, Color4B(0, 0, 255, 255));
  // A concave L shape: the notch stays empty.
  d->drawPolygon({{400, 100}, {600, 100}, {600, 150}, {450, 150}, {450, 300}, {400, 300}},
                 Color4B(0, 160, 0, 255));
  scene()->addChild(d);
  draw();
  expectColor(pixel(200, 200), Color4B(0, 0, 255, 255));
  expectColor(pixel(200, 245), Color4B(0, 0, 255, 255));
  // About 57 from the centre, so outside the radius of 50 though inside the square around the
  // circle. The point above, at 45, is inside.
  expectColor(pixel(240, 240), Color4B(255, 255, 255, 255));
  // One point in the upright leg and one in the foot; the third, (550, 250), lies within the
  // outline's bounds but in the notch.
  expectColor(pixel(420, 280), Color4B(0, 160, 0, 255));
  expectColor(pixel(580, 120), Color4B(0, 160, 0, 255));
  expectColor(pixel(550, 250), Color4B(255, 255, 255, 255));
}

TEST_F(Drawing, InvertedMaskDimsEverythingButTheHole) {
  DrawNode* hole = DrawNode::create();
  hole->drawCircle(Vec2(360, 640), 100, Color4B(255, 255, 255, 255));
  ClippingNode* mask = ClippingNode::create(hole);
  // Inverted, the children show where the stencil draws nothing. The stencil's own white never
  // reaches the picture: it only marks the area.
  mask->setInverted(true);
  mask->addChild(LayerColor::create(Color4B(0, 0, 0, 160)));
  scene()->addChild(mask);
  draw();
  expectColor(pixel(360, 640), Color4B(255, 255, 255, 255));
  expectColor(pixel(360, 730), Color4B(255, 255, 255, 255));
  // Black at 160 of 255 over white leaves 255 - 160 = 95.
  expectColor(pixel(100, 100), Color4B(95, 95, 95, 255));
  // showsAt follows the same rule as the drawing, so the hole counts as not showing the content.
  EXPECT_FALSE(mask->showsAt(Vec2(360, 640)));
  EXPECT_TRUE(mask->showsAt(Vec2(100, 100)));

  // The mode may change between two draws; dimmed and clear areas then swap places.
  mask->setInverted(false);
  draw();
  expectColor(pixel(360, 640), Color4B(95, 95, 95, 255));
  expectColor(pixel(100, 100), Color4B(255, 255, 255, 255));
}

TEST_F(Drawing, MaskedContentThatMovesLeavesNothingBehindAndMasksNest) {
  DrawNode* window = DrawNode::create();
  window->drawRect(Vec2(0, 0), Vec2(300, 300), Color4B(255, 255, 255, 255));
  ClippingNode* clip = ClippingNode::create(window);
  LayerColor* box = LayerColor::create(Color4B(200, 0, 0, 255), Size(40, 40));
  box->setPosition(20, 20);
  clip->addChild(box);
  scene()->addChild(clip);
  draw();
  expectColor(pixel(40, 40), Color4B(200, 0, 0, 255));
  box->setPosition(250, 250);  // half outside the window
  draw();
  // The box's old place has to be white again, so nothing of the previous picture or mask is
  // carried over.
  expectColor(pixel(40, 40), Color4B(255, 255, 255, 255));
  expectColor(pixel(280, 280), Color4B(200, 0, 0, 255));
  expectColor(pixel(305, 305), Color4B(255, 255, 255, 255));
  // A mask inside the mask: a hole punched into the box.
  DrawNode* hole = DrawNode::create();
  hole->drawRect(Vec2(270, 270), Vec2(280, 280), Color4B(255, 255, 255, 255));
  ClippingNode* inner = ClippingNode::create(hole);
  // The inner mask cuts its hole only out of what the outer window lets through.
  inner->setInverted(true);
  box->removeFromParent(false);
  RefPtr<LayerColor> keep(box);
  inner->addChild(box);
  clip->addChild(inner);
  draw();
  expectColor(pixel(275, 275), Color4B(255, 255, 255, 255));
  // Past the hole's edge at 280 but still on the box and in the window, so both masks let it show.
  expectColor(pixel(285, 285), Color4B(200, 0, 0, 255));
}

TEST_F(Drawing, TurnedAndMirroredPicturesLandWhereTheirCornersAre) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
  // Red on the left and blue on the right make the picture lopsided, so a wrong turn or mirror
  // shows up as swapped colours.
  SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  TextureCache::instance().add("test/halves.png", Texture::createFromSurface(s, "test/halves.png"));
  Sprite* turned = Sprite::create("test/halves.png");
  turned->setPosition(200, 200);
  turned->setRotation(90);  // clockwise: the red left half ends up on top
  scene()->addChild(turned);
  Sprite* mirrored = Sprite::create("test/halves.png");
  mirrored->setPosition(400, 200);
  // Mirroring happens about the picture's own middle: it stays at x = 400 and only the halves
  // change sides.
  mirrored->setFlipX(true);
  scene()->addChild(mirrored);
  Sprite* doubled = Sprite::create("test/halves.png");
  doubled->setPosition(600, 200);
  // Doubled, the picture covers 560 to 640 across and 180 to 220 up, so 565 and 635 are near its
  // ends and y = 222 is just above it.
  doubled->setScale(2);
  scene()->addChild(doubled);
  draw();
  expectColor(pixel(200, 212), Color4B(255, 0, 0, 255));
  expectColor(pixel(200, 188), Color4B(0, 0, 255, 255));
  // Inside the unturned picture, which would reach x = 220, but outside the turned one, which is
  // 20 wide and ends at 210.
  expectColor(pixel(215, 200), Color4B(255, 255, 255, 255));
  expectColor(pixel(390, 200), Color4B(0, 0, 255, 255));
  expectColor(pixel(410, 200), Color4B(255, 0, 0, 255));
  expectColor(pixel(565, 200), Color4B(255, 0, 0, 255));
  expectColor(pixel(635, 200), Color4B(0, 0, 255, 255));
  expectColor(pixel(600, 222), Color4B(255, 255, 255, 255));
}

// A picture rectangle that reaches past its texture (a frame cut too generously) shows the part
// that exists and nothing beyond it, turned or not.
TEST_F(Drawing, TurnedPictureWhoseRectangleReachesPastItsTextureShowsOnlyWhatExists) {
  TextureCache::instance().add("test/red.png", Texture::createSolid(20, 20, Color4B(255, 0, 0, 255)));
  // Only 0 to 10 on each axis overlaps the 20 by 20 texture, which is one quarter of the
  // rectangle.
  Sprite* cut = Sprite::create("test/red.png", Rect(-10, -10, 20, 20));
  cut->setPosition(300, 600);
  cut->setRotation(30);
  scene()->addChild(cut);
  draw();
  // The rectangle's lower right quarter lies on the texture; its upper left quarter does not.
  expectColor(pixel(301.8f, 593.2f), Color4B(255, 0, 0, 255));
  expectColor(pixel(298.2f, 606.8f), Color4B(255, 255, 255, 255));
}

TEST_F(Drawing, LabelsDrawLatinChineseAndJapaneseInOneFont) {
  ASSERT_FALSE(Label::systemFontPath().empty()) << "fonts-noto-cjk is needed";
  Label* zh = Label::create("你好世界", 40);
  // A full-width glyph is as wide as the font size, so four of them at 40 take 160.
  EXPECT_NEAR(zh->size().width, 160, 8) << "four full-width glyphs";
  EXPECT_GT(zh->size().height, 40);
  // Different characters give different ink: the font really has them (a missing glyph draws
  // the same empty box every time).
  auto ink = [&](const std::string& text) {
    // Starts each glyph from an empty director, so no ink of the one before is left. The white
    // ground from SetUp goes too, which is why the scene below brings its own.
    Director::instance().reset();
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(Color4B(255, 255, 255, 255)), -1);
    Label* l = Label::create(text, 60);
    l->setColor(Color3B(0, 0, 0));
    l->setPosition(360, 640);
    s->addChild(l);
    Director::instance().runWithScene(s);
    draw();
    std::vector<int> dark;
    // Samples every fourth point of an 80 by 80 square around the label: 20 by 20 flags, each 1
    // where the spot is dark.
    for (int y = 600; y < 680; y += 4)
      for (int x = 320; x < 400; x += 4) dark.push_back(pixel(float(x), float(y)).r < 128);
    return dark;
  };
  auto a = ink("你"), b = ink("好"), c = ink("の"), d = ink("A");
  auto count = [](const std::vector<int>& v) { return std::count(v.begin(), v.end(), 1); };
  // More than a few dark samples rule out a blank picture, which could also differ from the
  // others.
  EXPECT_GT(count(a), 10);
  EXPECT_GT(count(c), 10);
  EXPECT_GT(count(d), 10);
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(b, c);
}

TEST_F(Drawing, ADamagedFontFileFallsBackToTheSystemFont) {
  std::string bad = tempPath("stage_bad_font.ttf");
  {
    std::ofstream f(bad, std::ios::binary);
    f << "\0\1\0\0 not a font at all";
  }
  Label* l = Label::createWithFont("文字 text", bad, 30);
  // A file that does not exist takes the same way out as an unusable one. All three labels share
  // text and size, so equal measures show that they ended up with the same font.
  Label* missing = Label::createWithFont("文字 text", "fonts/none.ttf", 30);
  Label* plain = Label::create("文字 text", 30);
  // The two full-width glyphs alone take 2 × 30 = 60, so a greater width means the Latin part was
  // laid out too.
  EXPECT_GT(l->size().width, 60);
  EXPECT_EQ(l->size(), plain->size());
  EXPECT_EQ(missing->size(), plain->size());
  scene()->addChild(l);
  draw();
}

TEST_F(Drawing, LabelAlignsInsideItsDimensions) {
  Label* l = Label::create("Hi", 30, Size(300, 100), HAlign::Right, VAlign::Bottom);
  // With dimensions given, the label reports those and not the extent of its text.
  EXPECT_EQ(l->size(), Size(300, 100));
  // With the anchor in the lower left corner the box covers 100 to 400 across and 100 to 200 up,
  // which the counted areas below divide.
  l->setAnchor(Vec2(0, 0));
  l->setPosition(100, 100);
  l->setColor(Color3B(0, 0, 0));
  scene()->addChild(l);
  draw();
  auto darkIn = [](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pixel(float(x), float(y)).r < 128;
    return n;
  };
  EXPECT_GT(darkIn(340, 100, 400, 145), 20);
  // The left two thirds must be empty, and so must the upper half of the last third: the ink is at
  // the right and at the bottom.
  EXPECT_EQ(darkIn(100, 100, 300, 200), 0);
  EXPECT_EQ(darkIn(300, 150, 400, 200), 0);
  // Wrapping at the width makes the label taller.
  Label* wrapped = Label::create("one two three four five six seven eight", 30, Size(150, 0));
  EXPECT_EQ(wrapped->size().width, 150);
  // A height of 0 lets the label grow with its lines; more than 90 at size 30 means the text
  // really was broken up.
  EXPECT_GT(wrapped->size().height, 3 * 30);
}

}  // namespace
}  // namespace stage::testing
