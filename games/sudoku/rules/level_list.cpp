/*
 * Paging, button state and layout for the level list, plus clock text, all computed from the
 * arguments with no state kept. LevelButtonKindOf applies no minimum itself, so its open count
 * should first go through ShownOpenCount.
 */
#include "games/sudoku/rules/level_list.h"

#include <algorithm>

#include "util/pub_string.h"

namespace shudu {

int PageCount(int totalLevels) {
  // Rounds up: 24 levels give 47 / 24 = 1 page, 25 give 48 / 24 = 2.
  return totalLevels <= 0 ? 0 : (totalLevels + kLevelsPerPage - 1) / kLevelsPerPage;
}

int PageOfLevel(int level) { return level <= 0 ? 0 : (level - 1) / kLevelsPerPage; }

int ShownOpenCount(int openCount) { return std::max(openCount, kAlwaysOpenLevels); }

LevelButtonKind LevelButtonKindOf(int level, int shownOpenCount, int currentLevel) {
  // Tested first, so a current level beyond the open count still shows as locked.
  if (level > shownOpenCount) return LevelButtonKind::kLocked;
  return level == currentLevel ? LevelButtonKind::kCurrent : LevelButtonKind::kPassed;
}

ButtonPosition LevelButtonPosition(int indexOnPage, float visibleWidth, float buttonHeight) {
  const int column = indexOnPage % kLevelColumns;
  const int rowFromTop = indexOnPage / kLevelColumns;
  // Rows are flipped because y grows upward: index 5 is column 1, second row from the top, so row
  // 4.
  const int row = kLevelRows - 1 - rowFromTop;
  return {visibleWidth / 2 - 1.5f * 126 - 45 + column * 156.0f, 230 + row * (buttonHeight + 30)};
}

std::string ClockText(int seconds, bool hourForm) {
  if (seconds < 0) seconds = 0;
  const int h = seconds / 3600;
  const int m = (seconds % 3600) / 60;
  const int s = seconds % 60;
  if (h > 0 || hourForm) return PUB_strformat("%d:%02d:%02d", h, m, s);
  return PUB_strformat("%02d:%02d", m, s);
}

}  // namespace shudu
