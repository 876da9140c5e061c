#pragma once
// The game's mode record: board size, the ranking mode, the statistics name, the storage keys and
// the list of pieces the random draw may deal.
#include <array>
#include <utility>

namespace freeblock {

struct GameSetMode {
  int mode;
  const char* localTitle;
  const char* title;  // the name the statistics events carry
  int rows;
  int columns;
  int rankingMode;
  // (shape id, weight) pairs; a pair with id 0 ends the list.
  std::array<std::pair<int, int>, 45> drawList;
  const char* rankingKey;
  const char* bestScoreKey;
  const char* currentScoreKey;
  const char* savedFlagKey;
  const char* boardKey;
  const char* trayKey;
  const char* guideKey;  // key-value store key of the first-run guide flag
};

extern const GameSetMode N2048_GAME_SET_MODE_FREE;

// The picture shown when one placement clears `lines` lines at once; nullptr below two.
const char* ComboPicture(int lines);

}  // namespace freeblock
