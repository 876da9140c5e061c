// The level tool's own random source: the same seed gives the same levels on every machine and
// library, which the standard distributions do not promise.
#pragma once

#include <cstdint>

namespace levelgen {

class LevelRng {
 public:
  explicit LevelRng(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A value in 0..bound-1 (0 when bound is below 2).
  int Below(int bound) {
    if (bound < 2) return 0;
    return static_cast<int>(Next() % static_cast<uint64_t>(bound));
  }

  template <class T>
  void Shuffle(T* items, int count) {
    for (int i = count - 1; i > 0; --i) {
      const int j = Below(i + 1);
      T t = items[i];
      items[i] = items[j];
      items[j] = t;
    }
  }

 private:
  uint64_t state_;
};

}  // namespace levelgen
