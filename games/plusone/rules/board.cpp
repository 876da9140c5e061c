/*
 * Counts blocks and turns a board into its save text and back. Reading is strict: the board is
 * filled field by field and dropped at the first bad one, so a caller never gets a half-read
 * board.
 */
#include "games/plusone/rules/board.h"

#include <charconv>

namespace plusone {

int Board::blockCount() const {
  int n = 0;
  for (const auto& column : cells_)
    for (int number : column) n += number > 0;
  return n;
}

std::string BoardToText(const Board& board) {
  std::string text;
  for (int i = 0; i < kCells; ++i) {
    const int number = board.at(i % kColumns, i / kColumns);
    // Empty cells are 0 in memory but -1 in the text; BoardFromText turns them back and refuses a
    // written 0.
    text += std::to_string(number > 0 ? number : -1);
    text += ',';
  }
  text += std::to_string(board.lives());
  return text;
}

namespace {

// A whole field of digits with an optional leading minus; no spaces, no plus sign, no overflow.
std::optional<int> ParseField(std::string_view field) {
  // Six characters hold at most 999999, which always fits an int.
  if (field.empty() || field.size() > 6) return std::nullopt;
  int value = 0;
  const char* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Board> BoardFromText(std::string_view text) {
  Board board;
  int index = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string_view field = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    if (index > kCells) return std::nullopt;
    const std::optional<int> value = ParseField(field);
    if (!value) return std::nullopt;
    if (index < kCells) {
      if (*value != -1 && (*value < 1 || *value > kMaxNumber)) return std::nullopt;
      // Field 7 goes to column 2, row 1.
      board.set(index % kColumns, index / kColumns, *value == -1 ? 0 : *value);
    } else {
      if (*value < 0 || *value > kMaxLives) return std::nullopt;
      board.setLives(*value);
    }
    ++index;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Catches texts that are too short; a trailing comma has already failed as an empty field.
  if (index != kCells + 1) return std::nullopt;
  return board;
}

}  // namespace plusone
