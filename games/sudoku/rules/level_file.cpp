/*
 * Turns level text into a checked list of cells and back. ParseLevelFile runs the stages in order:
 * JSON to strings, strings to cells, then the whole-board check; a failure in either of the last
 * two empties the list. WriteLevelFile applies the same check before writing, because its indexing
 * relies on a complete board.
 */
#include "games/sudoku/rules/level_file.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <charconv>

#include "util/pub_string.h"
#include "util/json_reader.h"

namespace shudu {

namespace {

bool ParseInt(std::string_view text, int32_t& out) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return false;
  // std::from_chars takes a minus but no leading plus, so the plus is dropped here; a lone "+"
  // then fails the second empty test.
  if (text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  // The parse must reach the end of the text, or "3a" would pass as 3; a number too large for 32
  // bits sets ec instead.
  if (result.ec != std::errc() || result.ptr != end) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseLevelStrings(std::string_view jsonText, std::vector<std::string>& out) {
  rapidjson::Document doc;
  if (!jsonread::parse(jsonText, doc) || !doc.IsArray()) return false;
  for (const auto& inner : doc.GetArray()) {
    if (!inner.IsArray()) continue;
    for (const auto& item : inner.GetArray()) {
      if (item.IsString()) out.emplace_back(item.GetString(), item.GetStringLength());
    }
  }
  return true;
}

bool ParseCellString(std::string_view text, HurdleInfo& cell) {
  int32_t parts[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t colon = text.find(':', start);
    if (i < 3 && colon == std::string_view::npos) return false;
    // The last part runs to the end of the text and may hold no further colon. In "2:0:1:5" the
    // colons are at 1, 3 and 5, so it starts at 6; a fifth field is rejected.
    if (i == 3) {
      if (colon != std::string_view::npos) return false;
      colon = text.size();
    }
    if (!ParseInt(text.substr(start, colon - start), parts[i])) return false;
    start = colon + 1;
  }
  cell = HurdleInfo{parts[0], parts[1], parts[2], parts[3]};
  return true;
}

bool AnalyseJson(const std::vector<std::string>& strings, HurdleList& cells) {
  bool allGood = true;
  for (const auto& text : strings) {
    HurdleInfo cell;
    if (ParseCellString(text, cell)) {
      cells.push_back(cell);
    } else {
      allGood = false;
    }
  }
  return allGood;
}

void FreeJson(HurdleList& cells) {
  cells.clear();
  cells.shrink_to_fit();
}

bool IsUsableLevel(const HurdleList& cells, int n) {
  if (n <= 0 || n > kMaxSize) return false;
  // The exact count and the duplicate test below together prove that no cell is missing: n * n
  // distinct coordinates inside the board leave no gap.
  if (cells.size() != static_cast<size_t>(n * n)) return false;
  bool seen[kMaxCells] = {};
  for (const auto& c : cells) {
    if (c.x < 0 || c.x >= n || c.y < 0 || c.y >= n) return false;
    if (c.region < 0 || c.region >= n) return false;
    if (c.value < 0 || c.value > n) return false;
    // The range tests above must come first, as they keep this index within 0..n*n-1.
    bool& mark = seen[c.x * n + c.y];
    if (mark) return false;
    mark = true;
  }
  return true;
}

HurdleList ParseLevelFile(std::string_view jsonText, int n) {
  std::vector<std::string> strings;
  HurdleList cells;
  if (!ParseLevelStrings(jsonText, strings)) return cells;
  if (!AnalyseJson(strings, cells) || !IsUsableLevel(cells, n)) FreeJson(cells);
  return cells;
}

std::string FormatCellString(const HurdleInfo& cell) {
  return PUB_strformat("%d:%d:%d:%d", cell.x, cell.y, cell.region, cell.value);
}

std::string WriteLevelFile(const HurdleList& cells, int n) {
  if (!IsUsableLevel(cells, n)) return "";
  HurdleList sorted = cells;
  std::sort(sorted.begin(), sorted.end(), [](const HurdleInfo& a, const HurdleInfo& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::string text = "[\n";
  for (int y = 0; y < n; ++y) {
    text += "  [";
    for (int x = 0; x < n; ++x) {
      if (x > 0) text += ',';
      text += '"';
      // After the sort by row, then column, a complete board has cell (x, y) at y * n + x: with n
      // = 4, cell (3, 1) is at 7.
      text += FormatCellString(sorted[y * n + x]);
      text += '"';
    }
    text += y + 1 < n ? "],\n" : "]\n";
  }
  text += "]\n";
  return text;
}

}  // namespace shudu
