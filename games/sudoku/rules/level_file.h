#pragma once
// Level and answer files: JSON text holding an array of arrays of strings, each string one cell
// written "x:y:region:value" (four decimal integers). All strings of all inner arrays are read in
// document order into one list of cells. A level lists every cell of the board (empty cells with
// value 0); an answer lists the solution.
//
// A file is only used when it describes the whole board exactly once: N x N cells with distinct
// coordinates, every x, y and region in 0..N-1 and every value in 0..N. Anything else (not JSON,
// not an array, a malformed cell, a cell outside the board, a missing or doubled cell) reads as an
// empty level, so a damaged download can never put a cell outside the board.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {

// One cell of a level or answer file (four 32-bit integers, 16 bytes, in this order; the random
// puzzle's answer file stores these records as they are).
struct HurdleInfo {
  int32_t x = 0;       // column 0..N-1 from the left
  int32_t y = 0;       // row 0..N-1 from the bottom
  int32_t region = 0;  // region (box) 0..N-1; every region rule uses this number
  int32_t value = 0;   // 1..N, or 0 for an empty cell
  friend bool operator==(const HurdleInfo&, const HurdleInfo&) = default;
};
static_assert(sizeof(HurdleInfo) == 16, "HurdleInfo is a 16-byte stored record");

using HurdleList = std::vector<HurdleInfo>;

// Appends every string of every inner array of the JSON text to out, in document order. Elements
// that are not strings, and inner elements that are not arrays, are passed over. Returns false
// (out unchanged) when the text is not JSON or its document is not an array.
bool ParseLevelStrings(std::string_view jsonText, std::vector<std::string>& out);

// Parses one cell string "x:y:region:value". Surrounding blanks of a number are allowed; anything
// else that is not a decimal integer of int range makes the string malformed (false).
bool ParseCellString(std::string_view text, HurdleInfo& cell);

// Turns each string into a cell and appends it; malformed strings are passed over (the level then
// lacks that cell and fails IsUsableLevel). Returns false when any string was malformed.
bool AnalyseJson(const std::vector<std::string>& strings, HurdleList& cells);

// Empties the list.
void FreeJson(HurdleList& cells);

// Whether the cells describe a whole board of size n: n*n cells, distinct (x, y), coordinates and
// regions in 0..n-1, values in 0..n.
bool IsUsableLevel(const HurdleList& cells, int n);

// The whole reading of a level or answer file for a board of size n; empty unless usable.
HurdleList ParseLevelFile(std::string_view jsonText, int n);

// Writes the cells in the file format: one inner array per row, bottom row first, each row from
// the left, so the same board always gives the same bytes. Returns "" when the cells are not a
// usable board of size n.
std::string WriteLevelFile(const HurdleList& cells, int n);

// The cell string of one cell: "x:y:region:value".
std::string FormatCellString(const HurdleInfo& cell);

}  // namespace shudu
