// Pictures of a scene that was left: let go once nothing holds them, read again when needed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "stage/sprite.h"
#include "stage/texture.h"
#include "stage_fixture.h"

namespace stage::testing {
namespace {

class PictureRelease : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    TextureCache::instance().clear();
  }
  void TearDown() override {
    StageTest::TearDown();
    TextureCache::instance().clear();
  }
  // A picture file of two colours side by side, so a reload read wrongly would show.
  static std::string writePicture(const std::string& name, Color4B left, Color4B right) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect half{0, 0, 20, 20};
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
    SDL_FillRect(s, &half, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
    const std::string path = std::string(::testing::TempDir()) + "/" + name;
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return path;
  }
  static Scene* sceneWith(const std::string& picture) {
    Scene* s = Scene::create();
    if (!picture.empty()) {
      Sprite* sprite = Sprite::create(picture);
      sprite->setPosition(100, 100);
      s->addChild(sprite);
    }
    return s;
  }
  static void show(Scene* s) {
    Director::instance().replaceScene(s);
    frames(2);
    draw();
  }
};

TEST_F(PictureRelease, OnlyPicturesNoNodeHoldsAreLetGoAndComeBackTheSame) {
  const std::string left = writePicture("release_left.png", Color4B(200, 30, 30, 255), Color4B(20, 40, 220, 255));
  const std::string kept = writePicture("release_kept.png", Color4B(10, 200, 10, 255), Color4B(250, 250, 0, 255));
  TextureCache::instance().add("made/at_run_time.png", Texture::createSolid(8, 8, Color4B(1, 2, 3, 255)));

  show(sceneWith(left));
  const Color4B firstLeft = pixel(90, 100), firstRight = pixel(110, 100);
  EXPECT_TRUE(TextureCache::instance().has(left));

  // The next scene uses another picture; the left one is held by nothing but the cache.
  Scene* next = sceneWith(kept);
  Sprite* alsoKept = Sprite::create(kept);  // a second holder of the same picture
  next->addChild(alsoKept);
  show(next);
  EXPECT_FALSE(TextureCache::instance().has(left));
  EXPECT_TRUE(TextureCache::instance().has(kept));
  // A picture made at run time has no file to be read from again: it stays.
  EXPECT_TRUE(TextureCache::instance().has("made/at_run_time.png"));

  // Coming back reads the file again and draws it exactly as the first time.
  show(sceneWith(left));
  EXPECT_TRUE(TextureCache::instance().has(left));
  EXPECT_FALSE(TextureCache::instance().has(kept));
  EXPECT_EQ(pixel(90, 100), firstLeft);
  EXPECT_EQ(pixel(110, 100), firstRight);
  EXPECT_EQ(firstLeft, Color4B(200, 30, 30, 255));
  EXPECT_EQ(firstRight, Color4B(20, 40, 220, 255));
}

TEST_F(PictureRelease, APictureHeldOutsideTheScenesStays) {
  const std::string held = writePicture("release_held.png", Color4B(0, 0, 0, 255), Color4B(255, 255, 255, 255));
  RefPtr<Texture> keep(TextureCache::instance().get(held));
  ASSERT_TRUE(keep);
  show(sceneWith(""));
  show(sceneWith(""));
  EXPECT_TRUE(TextureCache::instance().has(held));
  EXPECT_EQ(TextureCache::instance().get(held), keep.get());
  keep.reset();
  show(sceneWith(""));
  EXPECT_FALSE(TextureCache::instance().has(held));
}

}  // namespace
}  // namespace stage::testing
