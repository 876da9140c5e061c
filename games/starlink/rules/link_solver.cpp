#include "games/starlink/rules/link_solver.h"

#include <algorithm>
#include <vector>

#include "games/starlink/rules/star_types.h"

namespace starlink {
namespace {

// A frontier is n + 1 slots of 5 bits: slot x < n is the vertical edge crossing the sweep line in
// column x, slot n the horizontal edge entering the next cell from its left. A slot holds 0 (no
// edge), a colour number (the edge leads back to a star of that colour) or a piece label
// from kFirstPiece (a colourless piece whose two open ends both sit on the frontier).
constexpr int kBits = 5;
constexpr uint64_t kMask = (1u << kBits) - 1;
constexpr int kFirstPiece = kSolverColours + 1;  // at most 8 pieces on a 15-wide frontier

int Get(uint64_t s, int i) { return static_cast<int>((s >> (i * kBits)) & kMask); }
uint64_t Set(uint64_t s, int i, int v) {
  return (s & ~(kMask << (i * kBits))) | (static_cast<uint64_t>(v) << (i * kBits));
}

// Piece labels renumbered by first appearance, so that equal frontiers get equal keys.
uint64_t Normalise(uint64_t s, int slots) {
  // Piece labels have their top bit pattern above the colours; most frontiers hold few.
  int map[32];
  for (int& m : map) m = 0;
  int next = kFirstPiece;
  for (int i = 0; i < slots; ++i) {
    const int v = Get(s, i);
    if (v < kFirstPiece) continue;
    if (!map[v]) map[v] = next++;
    s = Set(s, i, map[v]);
  }
  return s;
}

// Gives the other open end of a piece (or of a colour's road) the label to.
uint64_t Relabel(uint64_t s, int slots, int from, int to) {
  for (int i = 0; i < slots; ++i)
    if (Get(s, i) == from) s = Set(s, i, to);
  return s;
}

// Frontier -> number of ways, open addressing: the count runs millions of inserts per pass, and
// a flat table of two arrays beats node-based maps by far here.
class FrontierTable {
 public:
  void Clear(size_t expected) {
    size_t want = 16;
    while (want < expected * 2) want <<= 1;
    if (keys_.size() < want) {
      keys_.assign(want, kFree);
      counts_.assign(want, 0);
    } else {
      for (size_t i : used_) keys_[i] = kFree;
    }
    size_ = 0;
    used_.clear();
  }
  uint64_t& operator[](uint64_t key) {
    if ((size_ + 1) * 2 > keys_.size()) Grow();
    size_t i = Hash(key) & (keys_.size() - 1);
    while (keys_[i] != kFree && keys_[i] != key) i = (i + 1) & (keys_.size() - 1);
    if (keys_[i] == kFree) {
      keys_[i] = key;
      counts_[i] = 0;
      used_.push_back(i);
      ++size_;
    }
    return counts_[i];
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  template <class F>
  void ForEach(F&& f) const {
    for (size_t i : used_) f(keys_[i], counts_[i]);
  }
  uint64_t Find(uint64_t key) const {
    size_t i = Hash(key) & (keys_.size() - 1);
    while (keys_[i] != kFree) {
      if (keys_[i] == key) return counts_[i];
      i = (i + 1) & (keys_.size() - 1);
    }
    return 0;
  }

 private:
  static constexpr uint64_t kFree = ~0ull;  // no frontier uses all 64 bits
  static size_t Hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return static_cast<size_t>(k);
  }
  void Grow() {
    std::vector<uint64_t> keys = std::move(keys_), counts = std::move(counts_);
    std::vector<size_t> used = std::move(used_);
    keys_.assign(keys.size() * 2, kFree);
    counts_.assign(keys.size() * 2, 0);
    size_ = 0;
    used_.clear();
    for (size_t i : used) (*this)[keys[i]] = counts[i];
  }
  std::vector<uint64_t> keys_, counts_;
  std::vector<size_t> used_;
  size_t size_ = 0;
};

uint64_t AddSaturated(uint64_t a, uint64_t b, uint64_t limit) {
  const uint64_t sum = a + b;
  return sum < a || sum > limit ? limit : sum;
}

}  // namespace

SolveCount CountRoadSets(int n, const std::vector<int>& stars, uint64_t limit,
                         size_t maxFrontiers) {
  SolveCount result;
  if (n < 2 || n > kMaxGrid || static_cast<int>(stars.size()) != n * n || limit == 0) return result;
  int perColour[kSolverColours + 1] = {};
  for (int v : stars) {
    if (v < 0 || v > kSolverColours) return result;
    if (v) ++perColour[v];
  }
  for (int c = 1; c <= kSolverColours; ++c)
    if (perColour[c] != 0 && perColour[c] != 2) return result;

  const int slots = n + 1;
  const int h = n;  // the horizontal slot
  FrontierTable current, next;
  current.Clear(1);
  current[0] = 1;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int star = stars[y * n + x];
      const bool canRight = x < n - 1, canUp = y < n - 1;
      next.Clear(current.size() * 2);
      result.effort += current.size();
      auto emit = [&](uint64_t s, uint64_t count) {
        auto& slot = next[Normalise(s, slots)];
        slot = AddSaturated(slot, count, limit);
      };
      current.ForEach([&](uint64_t state, uint64_t count) {
        const int left = Get(state, h), below = Get(state, x);
        const int in = (left != 0) + (below != 0);
        uint64_t s = Set(Set(state, h, 0), x, 0);
        if (star) {
          if (in == 2) return;
          if (in == 1) {
            const int l = left ? left : below;
            if (l < kFirstPiece) {
              if (l == star) emit(s, count);  // the road reached its second star
            } else {
              emit(Relabel(s, slots, l, star), count);  // a colourless piece takes the colour
            }
          } else {
            if (canRight) emit(Set(s, h, star), count);
            if (canUp) emit(Set(s, x, star), count);
          }
          return;
        }
        if (in == 0) {
          // A new colourless piece whose two ends leave to the right and upward.
          if (canRight && canUp) emit(Set(Set(s, h, 31), x, 31), count);
        } else if (in == 1) {
          const int l = left ? left : below;
          if (canRight) emit(Set(s, h, l), count);
          if (canUp) emit(Set(s, x, l), count);
        } else {
          int a = left, b = below;
          if (a < kFirstPiece && b >= kFirstPiece) std::swap(a, b);  // a colour, if any, in b
          if (a < kFirstPiece && b < kFirstPiece) {
            if (a == b) emit(s, count);  // the two halves of one colour's road meet
          } else if (a != b) {
            emit(Relabel(s, slots, a, b), count);  // joined into one piece (or coloured)
          }
          // equal piece labels would close a loop: no road set
        }
      });
      std::swap(current, next);
      if (current.empty()) return result;
      result.widest = std::max(result.widest, current.size());
      if (maxFrontiers && current.size() > maxFrontiers) {
        result.gaveUp = true;
        return result;
      }
    }
  }
  result.solutions = std::min(current.Find(0), limit);
  return result;
}

}  // namespace starlink
