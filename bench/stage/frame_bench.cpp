// One frame, update and draw, of the software canvas:
//   typical screen: about 300 nodes (a background, a half-opaque colour layer, 200 sprites,
//   60 labels, 30 char-map numbers, a few shapes), one sprite moving, so every frame redraws
//   where it was and where it is (and, for comparison, the same frame drawn whole);
//   stress: 5,000 moving sprites, axis-aligned and turned.
// Run: build/bench/stage/bench_stage_frame --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "stage/actions.h"
#include "stage/char_map_label.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/label.h"
#include "stage/layer.h"
#include "stage/sprite.h"

namespace {
using namespace stage;

// Both scene builders call this, but the pictures are made once per process. They must be in the
// cache before sprites and number labels ask for them by name.
void pictures() {
  static bool done = false;
  if (done) return;
  done = true;
  for (int i = 0; i < 8; ++i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        int dx = x - 32, dy = y - 32;
        // Compares squared distances from (32, 32): in row 32, x = 3 gives 841, below 900, so 255;
        // x = 2 gives exactly 900, so 0.
        uint32_t a = dx * dx + dy * dy < 30 * 30 ? 255 : 0;  // a round icon with transparent corners
        px[y * 64 + x] = a << 24 | uint32_t(40 * i) << 16 | uint32_t(200 - 20 * i) << 8 | 120;
      }
    TextureCache::instance().add("bench/icon" + std::to_string(i) + ".png", Texture::createFromSurface(s));
  }
  // 300 by 43 is ten cells of 30 by 43, the cell size the number labels pass along with '0' as
  // their first character.
  TextureCache::instance().add("bench/digits.png", Texture::createSolid(300, 43, Color4B(250, 200, 60, 255)));
}

Scene* typicalScreen() {
  pictures();
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(245, 240, 230, 255)), -1);
  for (int i = 0; i < 200; ++i) {
    Sprite* s = Sprite::create("bench/icon" + std::to_string(i % 8) + ".png");
    // Ten columns, with integer division giving the row: sprite 57 is in column 7, row 5, at (530,
    // 370).
    s->setPosition(40 + float(i % 10) * 70, 80 + float(i / 10) * 58);
    s->setScale(0.8f);
    scene->addChild(s);
  }
  for (int i = 0; i < 60; ++i) {
    // Every third label has Chinese text, so the screen mixes two scripts.
    Label* l = Label::create(i % 3 == 0 ? "分数 " + std::to_string(i) : "Level " + std::to_string(i), 24);
    l->setPosition(60 + float(i % 6) * 120, 300 + float(i / 6) * 70);
    l->setColor(Color3B(30, 30, 60));
    scene->addChild(l, 1);
  }
  for (int i = 0; i < 30; ++i) {
    // The values run from 1000 to 2073, so every number has four digits.
    CharMapLabel* c = CharMapLabel::create(std::to_string(1000 + i * 37), "bench/digits.png", 30, 43, '0');
    c->setPosition(80 + float(i % 5) * 140, 1000 + float(i / 5) * 45);
    scene->addChild(c, 1);
  }
  DrawNode* shapes = DrawNode::create();
  for (int i = 0; i < 5; ++i) shapes->drawCircle(Vec2(100 + float(i) * 120, 1240), 25, Color4B(250, 150, 40, 255));
  scene->addChild(shapes, 2);
  // Alpha 128 means that whatever is redrawn under this band has to be blended with it.
  LayerColor* half = LayerColor::create(Color4B(40, 120, 200, 128), Size(720, 200));
  half->setPosition(0, 500);
  scene->addChild(half, 3);
  Sprite* mover = Sprite::create("bench/icon0.png");
  mover->setPosition(360, 640);
  // The two moves cancel out: x goes from 360 to 560 and back in two seconds, so the sprite does
  // not drift however many iterations run.
  mover->runAction(RepeatForever::create(Sequence::create({MoveBy::create(1, Vec2(200, 0)), MoveBy::create(1, Vec2(-200, 0))})));
  // Added last and with the highest z order; the idle benchmark relies on this to find the sprite
  // at the back of the child list.
  scene->addChild(mover, 4);
  return scene;
}

// Resets first: a reset forgets every action, so the scene is built afterwards.
template <class Build>
Scene* start(Build build) {
  Director& d = Director::instance();
  d.reset();
  Scene* scene = build();
  d.runWithScene(scene);
  // One frame of zero time and one whole draw happen before timing, so the loop does not pay for
  // the scene's first full picture.
  d.frame(0);
  d.draw(d.canvas());
  return scene;
}

void BM_TypicalScreenFrame(benchmark::State& state) {
  start(typicalScreen);
  Director& d = Director::instance();
  int drawn = 0;
  for (auto _ : state) {
    // A fixed step, not the real time passed, so each iteration advances the animation equally on
    // any machine.
    d.frame(1.f / 60);
    drawn += d.drawIfNeeded();
  }
  // The library divides the sum by the iterations, so the counter is the average result of
  // drawIfNeeded per frame.
  state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
  d.reset();
}
BENCHMARK(BM_TypicalScreenFrame)->Unit(benchmark::kMillisecond);

// The same frame drawn whole every time (a scene change, a fade, a screenshot).
void BM_TypicalScreenWholeFrame(benchmark::State& state) {
  start(typicalScreen);
  Director& d = Director::instance();
  for (auto _ : state) {
    d.frame(1.f / 60);
    d.draw(d.canvas());
  }
  d.reset();
}
BENCHMARK(BM_TypicalScreenWholeFrame)->Unit(benchmark::kMillisecond);

void BM_TypicalScreenIdleFrame(benchmark::State& state) {
  Scene* s = start(typicalScreen);
  Director& d = Director::instance();
  // The last child is the moving sprite, the one node with an action. Keep it last in
  // typicalScreen, or this frame is no longer idle.
  d.actions().removeAllFrom(s->children().back());
  for (auto _ : state) {
    d.frame(1.f / 60);
    d.drawIfNeeded();  // nothing changed: nothing drawn
  }
  d.reset();
}
BENCHMARK(BM_TypicalScreenIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_StressSprites(benchmark::State& state) {
  pictures();
  // The second argument chooses turned or axis-aligned sprites; the first is their number.
  bool turned = state.range(1) != 0;
  int count = int(state.range(0));
  // The lambda captures by reference, which works because start calls it before returning.
  start([&] {
  Scene* scene = Scene::create();
  for (int i = 0; i < count; ++i) {
    Sprite* s = Sprite::create("bench/icon" + std::to_string(i % 8) + ".png");
    // The remainders scatter the sprites while keeping them within 720 by 1280: sprite 100 lands
    // at (100, 180).
    s->setPosition(float((i * 37) % 720), float((i * 53) % 1280));
    s->setScale(0.5f);
    // Angles run from 0 to 89 degrees, so one sprite in 90 stays axis-aligned even in this
    // variant.
    if (turned) s->setRotation(float(i % 90));
    s->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.5f, Vec2(10, 5)), MoveBy::create(0.5f, Vec2(-10, -5))})));
    scene->addChild(s);
  }
  return scene;
  });
  Director& d = Director::instance();
  int drawn = 0;
  for (auto _ : state) {
    d.frame(1.f / 60);
    drawn += d.drawIfNeeded();
  }
  state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
  d.reset();
}
BENCHMARK(BM_StressSprites)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
