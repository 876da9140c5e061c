#pragma once
// Set-up of the widget tests: a clean director with a running scene, fingers, frames, pictures
// made in memory, and pixels of the drawn picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "stage/director.h"
#include "stage/scene.h"
#include "stage/texture.h"

namespace stagetest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage::Director::instance().reset();
    scene_ = stage::Scene::create();
    stage::Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    stage::Director::instance().reset();
    stage::TextureCache::instance().clear();
    // What the test made and never handed to a frame goes now.
    stage::AutoreleasePool::instance().drain();
  }

  stage::Scene* scene() const { return scene_; }
  static stage::InputDispatcher& input() { return stage::Director::instance().input(); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) stage::Director::instance().frame(1.f / 60);
  }
  static void tap(float x, float y) {
    input().touchDown({x, y});
    frames(1);
    input().touchUp({x, y});
    frames(1);
  }
  // Down, moves spread over steps, up: the way a finger swipes.
  static void drag(stage::Vec2 from, stage::Vec2 to, int steps = 10) {
    input().touchDown(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      float t = float(i) / float(steps);
      input().touchMove(from + (to - from) * t);
      frames(1);
    }
    input().touchUp(to);
    frames(1);
  }
  // A plain picture of one colour under a resource name.
  static void picture(const std::string& name, int w, int h, stage::Color4B color) {
    stage::TextureCache::instance().add(name, stage::Texture::createSolid(w, h, color, name));
  }
  static void draw() { stage::Director::instance().draw(stage::Director::instance().canvas()); }
  // The drawn picture at a design point (y up).
  static stage::Color4B pixel(float x, float y) {
    SDL_Surface* s = stage::Director::instance().canvas().frameSurface();
    int px = int(x), py = int(stage::kDesignHeight - 1 - y);
    uint32_t v = static_cast<uint32_t*>(s->pixels)[py * (s->pitch / 4) + px];
    return stage::Color4B(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24));
  }
  static void expectColor(stage::Color4B got, stage::Color4B want, int tolerance = 4) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
  }

 private:
  stage::Scene* scene_ = nullptr;
};

}  // namespace stagetest
