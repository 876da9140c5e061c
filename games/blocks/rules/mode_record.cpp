/*
 * Holds the constant record of the game mode and picks the picture for clearing several lines at
 * once.
 */
#include "games/blocks/rules/mode_record.h"

#include <cstddef>

namespace freeblock {

namespace {
// Fills 19 pairs, ids 1 to 12 and 29 to 35, each with weight 10. The other 26 stay {0, 0}, and the
// first of them marks the end of the list.
constexpr std::array<std::pair<int, int>, 45> MakeDrawList() {
  std::array<std::pair<int, int>, 45> list{};
  int n = 0;
  for (int id = 1; id <= 12; ++id) list[std::size_t(n++)] = {id, 10};
  for (int id = 29; id <= 35; ++id) list[std::size_t(n++)] = {id, 10};
  return list;
}
}  // namespace

const GameSetMode N2048_GAME_SET_MODE_FREE = {
    2,
    "Torvel",
    "Torvel",
    10,
    10,
    3,
    MakeDrawList(),
    "paihangbang1010",
    "st_bestScore",
    "st_currentScore",
    "stf_bSave",
    "stf_arrays",
    "stf_shapeId",
    "stf_isGuide",
};

const char* ComboPicture(int lines) {
  if (lines < 2) return nullptr;
  switch (lines) {
    case 2:
      return "str/ico_good_str.png";
    case 3:
      return "str/ico_praise_str.png";
    case 4:
      return "str/ico_cool_strl.png";
    // Five lines and more share this picture.
    default:
      return "str/ico_smart_str.png";
  }
}

}  // namespace freeblock
