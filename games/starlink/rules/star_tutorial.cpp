/*
 * Builds a fixed 5 x 5 pass in the same form as one read from a file, and gives the finger routes
 * that trace three of its four roads.
 */
#include "games/starlink/rules/star_tutorial.h"

#include <string>

namespace starlink {

StarMap TutorialMap() {
  StarMap map;
  map.n = 5;
  map.stars.assign(25, 0);
  const struct {
    int x, y, k;
  } stars[] = {{0, 0, 1}, {0, 4, 1}, {3, 1, 2}, {1, 4, 2}, {2, 1, 3}, {4, 4, 3}, {1, 0, 4}, {2, 2, 4}};
  for (const auto& s : stars) map.stars[s.y * 5 + s.x] = s.k;
  // Rows from y = 0 upward, x = 0 to 4 in each.
  map.solution = {1, 4, 3, 3, 3,  //
                  1, 4, 3, 2, 3,  //
                  1, 4, 4, 2, 3,  //
                  1, 4, 4, 2, 3,  //
                  1, 2, 2, 2, 3};
  std::string error;
  // Fills map.roads and map.colours, which the literals above leave unset.
  CheckMap(map, error);
  return map;
}

// Only the start, the turns and the end are listed, so consecutive entries can be several cells
// apart.
std::vector<StarPos> TutorialFingerPath(int step) {
  switch (step) {
    case 0: return {{0, 0}, {0, 4}};
    case 1: return {{1, 4}, {3, 4}, {3, 1}};
    case 2: return {{2, 1}, {2, 0}, {4, 0}, {4, 4}};
    default: return {};
  }
}

}  // namespace starlink
