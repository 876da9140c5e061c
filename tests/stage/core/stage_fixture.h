#pragma once
// Shared set-up of the engine tests: a clean director before and after every test, a running
// scene to put nodes into, and helpers to run frames and read pixels of the drawn picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include "stage/director.h"
#include "stage/scene.h"

namespace stage::testing {

class StageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::instance().reset();
    scene_ = Scene::create();
    Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    Director::instance().reset();
    AutoreleasePool::instance().drain();
  }

  Scene* scene() { return scene_; }
  static void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) Director::instance().frame(dt);
  }
  // The picture as a window would show it, read at a design point (y up).
  static Color4B pixel(float x, float y) {
    Director& d = Director::instance();
    SDL_Surface* s = d.canvas().frameSurface();
    int px = int(x), py = int(kDesignHeight - 1 - y);
    uint32_t v = static_cast<uint32_t*>(s->pixels)[py * (s->pitch / 4) + px];
    return Color4B(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24));
  }
  static void draw() { Director::instance().draw(Director::instance().canvas()); }

 private:
  Scene* scene_ = nullptr;
};

// A node that notes when it is destroyed.
struct Tracked {
  static int& alive() {
    static int n = 0;
    return n;
  }
};

}  // namespace stage::testing
