#pragma once
// Setting up the board of a game screen from a numbered level, a saved game or a random puzzle.
// The caller reads the save payload through its record file and hands the bytes in; a payload
// that is missing, empty or damaged counts as no saved game.
#include <optional>
#include <string>
#include <string_view>

#include "games/sudoku/rules/board.h"
#include "games/sudoku/rules/play_times.h"
#include "games/sudoku/rules/storage_interfaces.h"

namespace shudu {

struct GameStart {
  std::optional<Board> board;  // none: the level could not be read; show an empty screen
  // The saved game was already solved: a numbered level has been restarted afresh (the caller
  // runs the restart of its panel too); a random puzzle shows the solved view instead.
  bool solvedBefore = false;
  int usedSeconds = 0;  // where the clock starts
};

// A numbered level: the saved game when there is one (restarted when already solved), else the
// level file. The answer is read like the level (downloaded packs first). The first history step
// is pushed.
GameStart StartNumberedLevel(ILevelFileSource& levels, TimeStores times,
                             std::optional<std::string_view> savePayload, int mode, int difficulty,
                             int level);

// A new random puzzle (from CreateNewData). answerPayload receives the bytes of the random answer
// file to write at once ("rand_a%d_1_0.sodu").
GameStart StartNewRandomPuzzle(int mode, const HurdleList& puzzle, const HurdleList& answer,
                               std::string& answerPayload);

// A random puzzle being continued from its save and its stored answer payload. No board when the
// save cannot be read or the answer contradicts it (a given or hint cell holding another digit
// than the answer there): the two belong to different puzzles. A missing answer is no
// contradiction; hints then find nothing.
GameStart ContinueRandomPuzzle(int mode, std::string_view savePayload,
                               std::optional<std::string_view> answerPayload);

// Whether a random-puzzle save holds a game that can be continued with that answer (the level
// list offers "continue" then).
bool HasSavedGame(int mode, std::optional<std::string_view> savePayload,
                  std::optional<std::string_view> answerPayload);

// The bytes to hand to the record file after every change.
std::string SavePayloadOf(const Board& board);

}  // namespace shudu
