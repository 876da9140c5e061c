#include "tools/levelgen/starlink_maker.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "games/starlink/rules/link_solver.h"
#include "tools/levelgen/level_rng.h"

namespace levelgen {
namespace {

using Path = std::deque<int>;  // cells y * n + x

constexpr uint64_t kCountLimit = 1u << 20;
// Covers far from unique are dropped early rather than counted to the end.
constexpr size_t kFrontierCap = 2500;
// A join may leave a few road sets for the end shifts to remove again.
constexpr uint64_t kJoinSlack = 64;

bool Adjacent(int n, int a, int b) {
  const int ax = a % n, ay = a / n, bx = b % n, by = b / n;
  return std::abs(ax - bx) + std::abs(ay - by) == 1;
}

// How often road a, joined at its end cell ea to the end cell eb of road b, would touch itself:
// cells of a beside cells of b other than at the join. Roads that touch themselves can nearly
// always be rerouted, so such joins make puzzles with many solutions.
int JoinTouches(int n, const Path& a, int ea, int eb, const std::vector<int>& owner, int ownerB) {
  int touches = 0;
  for (int cell : a) {
    const int x = cell % n, y = cell / n;
    const int nb[4] = {x > 0 ? cell - 1 : -1, x < n - 1 ? cell + 1 : -1, y > 0 ? cell - n : -1,
                       y < n - 1 ? cell + n : -1};
    for (int m : nb)
      if (m >= 0 && owner[m] == ownerB && !(cell == ea && m == eb)) ++touches;
  }
  return touches;
}

// A cover of the grid by roads that do not touch themselves: every cell starts as its own road,
// then ends are joined to neighbouring ends of other roads, each time a random join among those
// that keep it so (lone cells may join touching), until `colours` roads are left or no such join
// remains. Empty when a lone cell is left.
std::vector<Path> RandomCover(int n, int colours, LevelRng& rng) {
  std::vector<Path> roads;
  std::vector<int> owner(n * n);
  for (int c = 0; c < n * n; ++c) roads.push_back(Path{c}), owner[c] = c;
  struct Join {
    int a, ea, eb;
  };
  std::vector<Join> best;
  for (int alive = n * n; alive > colours; --alive) {
    best.clear();
    int fewest = 1 << 30;
    for (const auto& road : roads) {
      if (road.empty()) continue;
      for (int end : {road.front(), road.back()}) {
        const int x = end % n, y = end / n, a = owner[end];
        for (int d = 0; d < 4; ++d) {
          const int nx = x + (d == 3) - (d == 1), ny = y + (d == 0) - (d == 2);
          if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
          const int other = ny * n + nx, b = owner[other];
          if (b <= a || (roads[b].front() != other && roads[b].back() != other)) continue;
          const int t = roads[a].size() == 1 || roads[b].size() == 1
                            ? 0
                            : JoinTouches(n, roads[a], end, other, owner, b);
          if (t < fewest) fewest = t, best.clear();
          if (t == fewest) best.push_back({a, end, other});
        }
        if (road.size() == 1) break;
      }
    }
    if (best.empty() || fewest > 0) break;
    const Join j = best[rng.Below(static_cast<int>(best.size()))];
    const int a = j.a, b = owner[j.eb];
    if (roads[a].back() != j.ea) std::reverse(roads[a].begin(), roads[a].end());
    if (roads[b].front() != j.eb) std::reverse(roads[b].begin(), roads[b].end());
    for (int c : roads[b]) roads[a].push_back(c), owner[c] = a;
    roads[b].clear();
  }
  std::vector<Path> kept;
  for (auto& r : roads) {
    if (r.size() == 1) return {};
    if (!r.empty()) kept.push_back(std::move(r));
  }
  return kept;
}

std::vector<int> StarsOf(int n, const std::vector<Path>& roads) {
  std::vector<int> stars(n * n, 0);
  for (size_t c = 0; c < roads.size(); ++c) {
    stars[roads[c].front()] = static_cast<int>(c) + 1;
    stars[roads[c].back()] = static_cast<int>(c) + 1;
  }
  return stars;
}

// Moves one end cell of a random road onto the neighbouring end of another road; false when the
// chosen end has no such neighbour or its road would fall below three cells.
bool ShiftEnd(int n, std::vector<Path>& roads, LevelRng& rng) {
  const int a = rng.Below(static_cast<int>(roads.size()));
  if (roads[a].size() <= 3) return false;
  const bool aFront = rng.Below(2);
  const int cell = aFront ? roads[a].front() : roads[a].back();
  std::vector<std::pair<int, bool>> targets;
  for (int b = 0; b < static_cast<int>(roads.size()); ++b) {
    if (b == a) continue;
    if (Adjacent(n, cell, roads[b].front())) targets.push_back({b, true});
    if (Adjacent(n, cell, roads[b].back())) targets.push_back({b, false});
  }
  if (targets.empty()) return false;
  const auto [b, bFront] = targets[rng.Below(static_cast<int>(targets.size()))];
  if (aFront) roads[a].pop_front(); else roads[a].pop_back();
  if (bFront) roads[b].push_front(cell); else roads[b].push_back(cell);
  return true;
}

// Moves the tail of one road onto another: an end of road a beside a middle cell m of road b
// takes over m and everything after it on b, so both roads change shape but not in number.
bool TakeTail(int n, std::vector<Path>& roads, LevelRng& rng) {
  const int a = rng.Below(static_cast<int>(roads.size()));
  const bool aFront = rng.Below(2);
  const int cell = aFront ? roads[a].front() : roads[a].back();
  struct Target {
    int b, at;
  };
  std::vector<Target> targets;
  for (int b = 0; b < static_cast<int>(roads.size()); ++b) {
    if (b == a) continue;
    for (int i = 1; i + 1 < static_cast<int>(roads[b].size()); ++i)
      if (Adjacent(n, cell, roads[b][i])) targets.push_back({b, i});
  }
  if (targets.empty()) return false;
  const Target t = targets[rng.Below(static_cast<int>(targets.size()))];
  Path& ra = roads[a];
  Path& rb = roads[t.b];
  // Keep the longer half of b where it is: the shorter one moves, so b stays a real road.
  if (t.at < static_cast<int>(rb.size()) / 2) std::reverse(rb.begin(), rb.end());
  const int at = t.at < static_cast<int>(rb.size()) / 2 ? static_cast<int>(rb.size()) - 1 - t.at : t.at;
  if (aFront) std::reverse(ra.begin(), ra.end());
  for (int i = at; i < static_cast<int>(rb.size()); ++i) ra.push_back(rb[i]);
  rb.erase(rb.begin() + at, rb.end());
  return rb.size() >= 2;
}

// Road a joined to road b at the ends aFront / bFront (one colour fewer).
std::vector<Path> Joined(const std::vector<Path>& roads, int a, bool aFront, int b, bool bFront) {
  std::vector<Path> out = roads;
  if (aFront) std::reverse(out[a].begin(), out[a].end());
  if (!bFront) std::reverse(out[b].begin(), out[b].end());
  for (int c : out[b]) out[a].push_back(c);
  out.erase(out.begin() + b);
  return out;
}

// The join of two roads at neighbouring ends that leaves the fewest road sets (a random one
// among equals), or false when every join leaves more than `slack`.
bool BestJoin(int n, std::vector<Path>& roads, uint64_t& count, uint64_t slack, LevelRng& rng,
              size_t cap, size_t& widest) {
  std::vector<size_t> widths;
  std::vector<std::vector<Path>> best;
  uint64_t fewest = slack + 1;
  const int r = static_cast<int>(roads.size());
  for (int a = 0; a < r; ++a)
    for (int b = a + 1; b < r; ++b)
      for (int ends = 0; ends < 4; ++ends) {
        const bool aFront = ends & 1, bFront = ends & 2;
        const int ea = aFront ? roads[a].front() : roads[a].back();
        const int eb = bFront ? roads[b].front() : roads[b].back();
        if (!Adjacent(n, ea, eb)) continue;
        auto trial = Joined(roads, a, aFront, b, bFront);
        const auto c = starlink::CountRoadSets(n, StarsOf(n, trial), kCountLimit, cap);
        if (c.gaveUp || c.solutions == 0 || c.solutions > fewest) continue;
        if (c.solutions < fewest) fewest = c.solutions, best.clear(), widths.clear();
        best.push_back(std::move(trial));
        widths.push_back(c.widest);
      }
  if (best.empty()) return false;
  const int pick = rng.Below(static_cast<int>(best.size()));
  roads = std::move(best[pick]);
  widest = widths[pick];
  count = fewest;
  return true;
}

bool HasShortRoad(const std::vector<Path>& roads) {
  return std::any_of(roads.begin(), roads.end(), [](const Path& r) { return r.size() < 3; });
}


}  // namespace

int StarColoursFor(int n, uint64_t seed) {
  LevelRng rng(seed ^ 0x5151);
  return std::min(10, n + rng.Below(2));
}

namespace {

void Fill(int n, const std::vector<Path>& roads, StarPass& out) {
  out.n = n;
  out.colours = static_cast<int>(roads.size());
  out.stars = StarsOf(n, roads);
  out.solution.assign(n * n, 0);
  for (size_t c = 0; c < roads.size(); ++c)
    for (int cell : roads[c]) out.solution[cell] = static_cast<int>(c) + 1;
  out.effort = starlink::CountRoadSets(n, out.stars, 2).effort;
  out.grade = starlink::GradeDeduction(n, out.stars);
}

// Reshapes a cover until its stars admit exactly one road set with `wanted` roads of at least
// three cells: end shifts and tail moves that never raise the number of road sets (they also
// lengthen roads that are still too short) and, once unique, the best joins down to `wanted`.
bool ShapeUnique(int n, std::vector<Path>& roads, int wanted, LevelRng& rng) {
  if (roads.empty() || static_cast<int>(roads.size()) > starlink::kSolverColours) return false;
  const auto first = starlink::CountRoadSets(n, StarsOf(n, roads), kCountLimit, kFrontierCap);
  if (first.gaveUp || first.solutions == 0) return false;
  uint64_t count = first.solutions;
  // A move that needs far wider frontiers than the current cover rarely has fewer road sets:
  // counting stops there, which keeps most rejected moves cheap.
  size_t widest = first.widest;
  auto capNow = [&] { return std::min(kFrontierCap, std::max<size_t>(400, 2 * widest)); };
  for (int step = 0; step < 100 * n; ++step) {
    if (count == 1 && static_cast<int>(roads.size()) > wanted) {
      if (!BestJoin(n, roads, count, kJoinSlack, rng, kFrontierCap, widest)) break;
      continue;
    }
    if (count == 1 && !HasShortRoad(roads)) break;
    std::vector<Path> trial = roads;
    if (!(rng.Below(2) ? ShiftEnd(n, trial, rng) : TakeTail(n, trial, rng))) continue;
    const auto c = starlink::CountRoadSets(n, StarsOf(n, trial), kCountLimit, capNow());
    if (!c.gaveUp && c.solutions >= 1 && c.solutions <= count)
      roads = std::move(trial), count = c.solutions, widest = c.widest;
  }
  return count == 1 && !HasShortRoad(roads) && static_cast<int>(roads.size()) == wanted;
}

// One of the eight symmetries of the square, applied to every cell.
void Transform(int n, std::vector<Path>& roads, int symmetry) {
  for (auto& r : roads)
    for (int& c : r) {
      int x = c % n, y = c / n;
      if (symmetry & 1) x = n - 1 - x;
      if (symmetry & 2) y = n - 1 - y;
      if (symmetry & 4) std::swap(x, y);
      c = y * n + x;
    }
}

}  // namespace

bool MakeStarPass(int n, uint64_t seed, StarPass& out) {
  LevelRng rng(seed);
  const int colours = StarColoursFor(n, seed);
  for (int attempt = 0; attempt < 400; ++attempt) {
    std::vector<Path> roads = RandomCover(n, colours, rng);
    if (!ShapeUnique(n, roads, colours, rng)) continue;
    Transform(n, roads, rng.Below(8));
    Fill(n, roads, out);
    return true;
  }
  return false;
}

}  // namespace levelgen
