// Opening a long list of buttons: the paged grid, which makes the items of the page shown and
// its neighbours only, against making every item at once as the pass lists did before it.
// Run: build/bench/stage/bench_stage_paged_grid --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "stage/char_map_label.h"
#include "stage/ref.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "stage/ui/button.h"
#include "stage/ui/paged_grid.h"

namespace {
using namespace stage;

constexpr int kPerPage = 20;

void pictures() {
  static bool done = false;
  if (done) return;
  done = true;
  TextureCache::instance().add("bench/pass.png", Texture::createSolid(120, 120, Color4B(40, 160, 120, 255)));
  TextureCache::instance().add("bench/digits.png", Texture::createSolid(200, 28, Color4B(250, 250, 250, 255)));
}

// A pass button as the lists make one: the button and its number.
Node* passButton(int i) {
  Button* b = Button::create("bench/pass.png");
  b->setPosition(145.f * (i % 4) + 142.5f, 200.f + 165.f * (5 - (i % kPerPage) / 4));
  b->setTouchEnabled(false);
  auto* number = CharMapLabel::create(std::to_string(i + 1), "bench/digits.png", 20, 28, '0');
  b->addChild(number);
  return b;
}

void PagedGridOpen(benchmark::State& state) {
  pictures();
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RefPtr<PagedGrid> grid(PagedGrid::create(Size(720, 1280), count, kPerPage, passButton));
    grid->setPageDots("bench/pass.png", "bench/pass.png", 200, true);
    benchmark::DoNotOptimize(grid.get());
    grid = nullptr;
    AutoreleasePool::instance().drain();
  }
}
BENCHMARK(PagedGridOpen)->Arg(60)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every page with every button, the way the lists opened before.
void EveryButtonOpen(benchmark::State& state) {
  pictures();
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RefPtr<Node> root(Node::create());
    for (int k = 0; k * kPerPage < count; ++k) {
      Node* page = Node::create();
      root->addChild(page);
      for (int i = k * kPerPage; i < count && i < (k + 1) * kPerPage; ++i) page->addChild(passButton(i));
    }
    benchmark::DoNotOptimize(root.get());
    root = nullptr;
    AutoreleasePool::instance().drain();
  }
}
BENCHMARK(EveryButtonOpen)->Arg(60)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
