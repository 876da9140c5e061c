#pragma once
// The saved game "ADDONE.data": the text of one JSON object, members in this order:
//   "positionPreADDONE"  string   a previous board text, carried as read ("" at first)
//   "positionADDONE"     string   the board text (board.h), "" when no game is in progress
//   "curscoreADDONE"     integer  the score
//   "targetADDONE"       integer  carried, 10 when absent
//   "costtimeADDONE"     number   carried, 0 when absent
//   "stepcountADDONE"    integer  carried, 0 when absent
#include <optional>
#include <string>
#include <string_view>

#include "games/plusone/rules/board.h"

namespace plusone {

inline constexpr const char* kSaveFileName = "ADDONE.data";

struct SaveData {
  std::string previous;  // "positionPreADDONE"
  std::string position;  // "positionADDONE"
  int score = 0;
  int target = 10;
  double costTime = 0;
  int stepCount = 0;
  friend bool operator==(const SaveData&, const SaveData&) = default;
};

std::string EncodeSave(const SaveData& save);
// Missing, empty or unparsable text, or a root that is not an object, gives the defaults; a
// member of the wrong type (or an integer out of range) gives its default.
SaveData DecodeSave(std::string_view text);

// The game a save resumes: its board when the board text is sound (BoardFromText) and is a board
// at rest, as the game saves it (every cell holds a block and no group waits to merge; a board of
// holes could never be played to its end), and the score is not negative; nothing means a new
// game.
struct ResumedGame {
  Board board;
  int score = 0;
};
std::optional<ResumedGame> ResumeFrom(const SaveData& save);

}  // namespace plusone
