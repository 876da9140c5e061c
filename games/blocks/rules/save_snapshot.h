#pragma once
// The saved game: the in-memory snapshot and its file form, a JSON object written whole to
// "data.json":
//   {"stf_bSave":true,"st_currentScore":12,"st_bestScore":40,"stf_arrays":[100 colours],
//    "stf_shapeId":[3 shape ids, 0 for an empty slot],"stf_revive":1}
// "stf_revive" is the game's revive counter (+1 a gold revive, +2 a free one); saves written
// before it was kept have none and read as 0.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "games/blocks/rules/game_rules.h"

namespace freeblock {

constexpr const char* kSaveFileName = "data.json";
constexpr const char* kReviveKey = "stf_revive";
constexpr int kMaxReviveCounter = 3;  // a gold and a free revive; nothing counts beyond

struct SAVE_DATA_VALUE {
  bool saved = false;
  int currentScore = 0;
  int bestScore = 0;
  std::array<int8_t, kCellCount> board{};  // stored colours by index row * 10 + column
  Tray tray{};
  int revive = 0;  // 0..3
  friend bool operator==(const SAVE_DATA_VALUE&, const SAVE_DATA_VALUE&) = default;
};

std::string EncodeSaveData(const SAVE_DATA_VALUE& data);

// The snapshot of a save file's text. Anything that does not describe a game that can be resumed
// is "no saved game" (saved false, board and tray empty, score 0): text that is not a JSON object,
// a saved flag that is not true, a score that is not a non-negative integer, a board that is not
// exactly 100 integers in 0..10 (values above 5 fold into the five colours when the board is
// built), a tray that is not exactly 3 integers, each 0 or a shape id 1..45. The best score is
// kept whenever it is itself a non-negative integer, so a damaged save never costs the record.
// A revive counter that is not an integer reads as 0, one outside 0..3 as the nearest of them.
SAVE_DATA_VALUE DecodeSaveData(std::string_view text);

// The board and tray of the first-run guide.
SAVE_DATA_VALUE GuideSnapshot();
// What a finished game leaves: no game to resume, the best score kept.
SAVE_DATA_VALUE ClearedSnapshot(int bestScore);

}  // namespace freeblock
