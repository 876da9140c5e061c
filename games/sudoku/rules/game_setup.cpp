/*
 * Builds the board of a game screen from bytes the caller has read. A board is created first, then
 * given its answer, and then its first history step is pushed, except when a solved numbered level
 * is restarted. A numbered level tries the save before the level file, while a random puzzle also
 * has its save checked against its answer. An empty board in the result means failure, so callers
 * must test it.
 */
#include "games/sudoku/rules/game_setup.h"

#include "games/sudoku/rules/level_source.h"
#include "games/sudoku/rules/save_data.h"

namespace shudu {

namespace {
std::optional<Board> BoardFromPayload(int mode, std::optional<std::string_view> payload) {
  if (!payload) return std::nullopt;
  auto data = DecodeShuDuData(*payload);
  if (!data) return std::nullopt;
  return Board::FromSave(mode, *data);
}
// The saved random game with its answer; nothing when either belongs to another puzzle.
std::optional<Board> RandomGameFrom(int mode, std::optional<std::string_view> savePayload,
                                    std::optional<std::string_view> answerPayload) {
  std::optional<Board> board = BoardFromPayload(mode, savePayload);
  if (!board || !answerPayload) return board;
  board->SetAnswer(DecodeRandomAnswer(*answerPayload, board->size()));
  // The check works on the answer set just above, so the order of the two calls matters.
  if (!board->AnswerFitsFixedCells()) return std::nullopt;
  return board;
}
}  // namespace

GameStart StartNumberedLevel(ILevelFileSource& levels, TimeStores times,
                             std::optional<std::string_view> savePayload, int mode, int difficulty,
                             int level) {
  GameStart start;
  // Read before the branches because a saved board and a fresh one both need it; only one of them
  // takes it over.
  HurdleList answer = LoadAnswer(levels, mode, difficulty, level);
  start.board = BoardFromPayload(mode, savePayload);
  if (start.board) {
    start.board->SetAnswer(std::move(answer));
    // The test has to precede Replay, which starts the board afresh. The stored time is not read
    // here, so usedSeconds stays 0 and the clock starts over.
    if (start.board->IsSuccess()) {
      start.solvedBefore = true;
      start.board->Replay();
      return start;
    }
    start.usedSeconds = ReadRunningTime(times, mode, difficulty, level);
    start.board->PushStep();
    return start;
  }
  start.board = Board::FromLevel(mode, LoadHurdle(levels, mode, difficulty, level));
  if (!start.board) return start;
  start.board->SetAnswer(std::move(answer));
  start.board->PushStep();
  return start;
}

GameStart StartNewRandomPuzzle(int mode, const HurdleList& puzzle, const HurdleList& answer,
                               std::string& answerPayload) {
  GameStart start;
  start.board = Board::FromLevel(mode, puzzle);
  // Returning here leaves answerPayload untouched, so the caller must check the board before
  // writing the answer file.
  if (!start.board) return start;
  start.board->SetAnswer(answer);
  start.board->PushStep();
  answerPayload = EncodeRandomAnswer(answer);
  return start;
}

GameStart ContinueRandomPuzzle(int mode, std::string_view savePayload,
                               std::optional<std::string_view> answerPayload) {
  GameStart start;
  start.board = RandomGameFrom(mode, savePayload, answerPayload);
  if (!start.board) return start;
  start.solvedBefore = start.board->IsSuccess();
  start.board->PushStep();
  return start;
}

// Runs the same loading as ContinueRandomPuzzle, so a game reported here is one that call can
// open.
bool HasSavedGame(int mode, std::optional<std::string_view> savePayload,
                  std::optional<std::string_view> answerPayload) {
  return RandomGameFrom(mode, savePayload, answerPayload).has_value();
}

std::string SavePayloadOf(const Board& board) { return EncodeShuDuData(board.ToSave()); }

}  // namespace shudu
