#pragma once
// The rules of the level list pages and of the game clock's text.
#include <string>

namespace shudu {

constexpr int kLevelsPerPage = 24;
constexpr int kLevelColumns = 4;
constexpr int kLevelRows = 6;
// The first nine levels of every difficulty are always playable.
constexpr int kAlwaysOpenLevels = 9;

int PageCount(int totalLevels);         // rounded up
int PageOfLevel(int level);             // 0-based page of a 1-based level
int ShownOpenCount(int openCount);      // at least 9

enum class LevelButtonKind { kCurrent, kPassed, kLocked };
LevelButtonKind LevelButtonKindOf(int level, int shownOpenCount, int currentLevel);

// Position of the i-th button of a page (0 at the top left, row by row): column i % 4 and row
// i / 4 from the top; x = w/2 - 1.5 * 126 - 45 + column * 156, y = 230 + row from the bottom *
// (buttonHeight + 30).
struct ButtonPosition {
  float x;
  float y;
};
ButtonPosition LevelButtonPosition(int indexOnPage, float visibleWidth, float buttonHeight);

// The clock: below an hour "mm:ss"; from an hour on "h:mm:ss" (hours not padded). Once a clock
// has shown an hour it keeps the long form (hourForm).
std::string ClockText(int seconds, bool hourForm = false);

}  // namespace shudu
