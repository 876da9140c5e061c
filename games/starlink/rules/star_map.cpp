/*
 * Turns map file text into star grids and refuses passes whose parts do not fit together.
 * MapFile::Read parses the JSON once; Entry then picks one element, splits its two texts with
 * ParseCells and hands the grids to CheckMap. CheckMap counts stars and cells per colour before
 * SearchRoad traces the roads, because a road must be exactly as long as its colour's cell count.
 * MapFileName and MapElementOfPass together locate a pass, one naming the file and the other the
 * element.
 */
#include "games/starlink/rules/star_map.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>

#include "util/json_reader.h"

namespace starlink {
namespace {

// Depth-first search for the road of colour number k from the star `start`: neighbours in the
// direction order 0..3 that carry k in the solution and are not yet on the road. Succeeds when
// the road ends on the other star after exactly `cells` cells. A region of one colour that is
// no road can make this search explode; `budget` bounds it, and running out counts as failure.
bool SearchRoad(const StarMap& map, int k, int cells, std::vector<StarPos>& road,
                std::vector<char>& on, long& budget) {
  // The budget is passed by reference through the whole recursion, so it counts calls, not depth.
  // Once it is spent, further calls fail at once and the search unwinds.
  if (--budget < 0) return false;
  const StarPos last = road.back();
  if (static_cast<int>(road.size()) == cells)
    return road.size() > 1 && map.At(map.stars, last.x, last.y) == k;
  // Reaching the second star with cells still to go would leave part of the colour off the road,
  // so this branch is dropped.
  if (road.size() > 1 && map.At(map.stars, last.x, last.y) == k) return false;  // ended early
  for (int d = 0; d < 4; ++d) {
    const StarPos next{last.x + kDx[d], last.y + kDy[d]};
    if (next.x < 0 || next.y < 0 || next.x >= map.n || next.y >= map.n) continue;
    const int idx = next.y * map.n + next.x;
    if (map.solution[idx] != k || on[idx]) continue;
    // on and road change together and are undone together when the branch fails. On success both
    // stay, which leaves the full road to the caller.
    on[idx] = 1;
    road.push_back(next);
    if (SearchRoad(map, k, cells, road, on, budget)) return true;
    road.pop_back();
    on[idx] = 0;
  }
  return false;
}

}  // namespace

int MapElementOfPass(int pass) { return (pass < 0 ? 0 : pass % kPassesPerFile) + 1; }

// Pass 49 is the last in the plain file. Pass 137 gives (137 - 50) / 50 = 1, so pack 1, in which
// MapElementOfPass picks 137 % 50 + 1 = 38.
std::string MapFileName(int n, int pass) {
  char name[64];
  if (pass < kPassesPerFile)
    std::snprintf(name, sizeof name, "starLinkMap%d.json", n);
  else
    std::snprintf(name, sizeof name, "starLinkMap%d_%d.json", n, (pass - kPassesPerFile) / kPassesPerFile);
  return name;
}

bool ParseCells(const std::string& text, int count, int low, int high, std::vector<int>& out) {
  out.clear();
  size_t at = 0;
  // The bound includes text.size() so that an empty text or a trailing ';' yields an empty item
  // and is refused. After a normal last item, at is size + 1 and the loop ends.
  while (at <= text.size()) {
    size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(at, end - at);
    // At most three digits keeps atoi far from overflow; leading zeros such as "007" still pass.
    if (item.empty() || item.size() > 3) return false;
    for (char ch : item)
      if (ch < '0' || ch > '9') return false;
    const int v = std::atoi(item.c_str());
    if (v < low || v > high || static_cast<int>(out.size()) >= count) return false;
    out.push_back(v);
    at = end + 1;
  }
  return static_cast<int>(out.size()) == count;
}

bool CheckMap(StarMap& map, std::string& error) {
  const int n = map.n;
  if (LevelOfSize(n) < 0) return error = "grid size " + std::to_string(n) + " is not a pass size", false;
  if (static_cast<int>(map.stars.size()) != n * n || static_cast<int>(map.solution.size()) != n * n)
    return error = "grids do not hold n x n cells", false;
  int starCount[kMaxColours + 1] = {}, cellCount[kMaxColours + 1] = {};
  for (int i = 0; i < n * n; ++i) {
    const int s = map.stars[i], k = map.solution[i];
    // This must come before the counters are touched, since s and k index arrays of kMaxColours +
    // 1 entries.
    if (s < 0 || s > kMaxColours || k < 1 || k > kMaxColours) return error = "cell out of range", false;
    if (s) {
      ++starCount[s];
      if (s != k) return error = "a star lies on another colour's road", false;
    }
    ++cellCount[k];
  }
  map.colours = 0;
  map.roads.assign(kMaxColours, {});
  for (int k = 1; k <= kMaxColours; ++k) {
    if (starCount[k] == 0 && cellCount[k] == 0) continue;
    // A colour that has cells but no star also ends here, with a count of 0.
    if (starCount[k] != 2)
      return error = "colour " + std::to_string(k) + " has " + std::to_string(starCount[k]) + " stars", false;
    ++map.colours;
  }
  // The roads, each from the star met first scanning x, then y, ascending.
  std::vector<char> on(n * n);
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      const int k = map.At(map.stars, x, y);
      // A filled road marks its colour as done, so the second star does not start another search.
      if (!k || !map.roads[k - 1].empty()) continue;
      std::fill(on.begin(), on.end(), 0);
      on[y * n + x] = 1;
      std::vector<StarPos> road{{x, y}};
      long budget = 200000;
      // Asking for cellCount[k] cells makes the road cover its whole colour. As each cell has a
      // colour, the roads together then cover the grid.
      if (!SearchRoad(map, k, cellCount[k], road, on, budget))
        return error = "colour " + std::to_string(k) + " has no road joining its stars", false;
      map.roads[k - 1] = std::move(road);
    }
  return true;
}

struct MapFile::Parsed {
  rapidjson::Document doc;
};

// These members are defaulted here, after Parsed is complete, because unique_ptr cannot destroy an
// incomplete type.
MapFile::MapFile() = default;
MapFile::~MapFile() = default;
MapFile::MapFile(MapFile&&) noexcept = default;
MapFile& MapFile::operator=(MapFile&&) noexcept = default;

bool MapFile::Read(const std::string& fileText, std::string& error) {
  auto parsed = std::make_unique<Parsed>();
  rapidjson::Document& doc = parsed->doc;
  std::string notRead;
  if (!jsonread::parse(fileText, doc, &notRead)) return error = "map file: " + notRead, false;
  if (!doc.IsArray()) return error = "map file is no JSON array", false;
  // Replaced only after both checks, so a failed Read keeps the document of an earlier one.
  parsed_ = std::move(parsed);
  return true;
}

int MapFile::Elements() const { return parsed_ ? static_cast<int>(parsed_->doc.Size()) : 0; }

bool MapFile::Entry(int element, StarMap& out, std::string& error) const {
  // Elements() is 0 before a successful Read, so this test also keeps a null parsed_ from being
  // dereferenced below.
  if (element < 1 || element >= Elements())
    return error = "map file has no element " + std::to_string(element), false;
  const auto& e = parsed_->doc[element];
  if (!e.IsArray() || e.Size() < 4 || !e[1].IsInt() || !e[2].IsString() || !e[3].IsString())
    return error = "element " + std::to_string(element) + " is not [_, n, stars, solution]", false;
  StarMap map;
  map.n = e[1].GetInt();
  // Tested before n is squared: the largest accepted size is 10, so the product cannot overflow.
  if (LevelOfSize(map.n) < 0) return error = "grid size " + std::to_string(map.n) + " is not a pass size", false;
  const int cells = map.n * map.n;
  if (!ParseCells(std::string(e[2].GetString(), e[2].GetStringLength()), cells, 0, kMaxColours, map.stars))
    return error = "star text does not hold n x n values 0..10", false;
  if (!ParseCells(std::string(e[3].GetString(), e[3].GetStringLength()), cells, 1, kMaxColours, map.solution))
    return error = "solution text does not hold n x n values 1..10", false;
  if (!CheckMap(map, error)) return false;
  // out is written only once the pass has passed its checks; on failure the caller's map is
  // unchanged.
  out = std::move(map);
  return true;
}

bool ReadMapEntry(const std::string& fileText, int element, StarMap& out, std::string& error) {
  MapFile file;
  return file.Read(fileText, error) && file.Entry(element, out, error);
}

}  // namespace starlink
