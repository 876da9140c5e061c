/*
 * Maps a game mode to its board size, difficulty and level counts, and the paths of its level,
 * answer and save files, and a board size to its box layout. The functions are stateless lookups,
 * and the path builders combine the directory, prefix and size lookups. Those lookups give 0 or an
 * empty string for an unknown mode, but the path builders do not test for that and still return a
 * name.
 */
#include "games/sudoku/rules/sudoku_modes.h"

#include "util/pub_string.h"

namespace shudu {

const char* const g_ShuduUpdateDir = "shudu_update";
const char* const kUpdateCountFile = "UpdateCount.json";
const char* const kHurdleTickFile = "shudu_hurdletick.sodu";

bool IsValidMode(int mode) { return mode >= 0 && mode < kModeCount; }

int BoardSizeOf(int mode) {
  switch (mode) {
    case kMode4: return 4;
    case kMode6: return 6;
    case kMode9:
    case kModeX:
    case kModeP: return 9;
    default: return 0;
  }
}

int BoxWidthOf(int n) {
  switch (n) {
    case 4: return 2;
    case 6: return 3;
    case 9: return 3;
    default: return 0;
  }
}

int BoxHeightOf(int n) {
  switch (n) {
    case 4: return 2;
    case 6: return 2;
    case 9: return 3;
    default: return 0;
  }
}

// Regions count along x first, then up in y. For n = 6, x = 4, y = 3 the box is 3 wide and 2 high,
// giving (3 / 2) * (6 / 3) + 4 / 3 = 3. The guard returns before a zero box size could be divided
// by.
int BoxRegionOf(int n, int x, int y) {
  const int bw = BoxWidthOf(n);
  const int bh = BoxHeightOf(n);
  if (bw == 0 || x < 0 || y < 0 || x >= n || y >= n) return -1;
  return (y / bh) * (n / bw) + x / bw;
}

int DifficultyCountOf(int mode) {
  if (!IsValidMode(mode)) return 0;
  // The two small boards have one numbered difficulty plus the random puzzle, which makes 2;
  // NumberedDifficultyCountOf leaves the random one out.
  return HasRandomPuzzle(mode) ? 2 : 3;
}

int NumberedDifficultyCountOf(int mode) {
  if (!IsValidMode(mode)) return 0;
  return HasRandomPuzzle(mode) ? 1 : 3;
}

bool HasRandomPuzzle(int mode) { return mode == kMode4 || mode == kMode6; }

int BuiltInLevelCount(int mode, int difficulty) {
  // BaseCountForProgress ignores the difficulty on the two small boards, so without this test
  // difficulty 1 there would report numbered levels.
  if (difficulty < 0 || difficulty >= NumberedDifficultyCountOf(mode)) return 0;
  return BaseCountForProgress(mode, difficulty);
}

int BaseCountForProgress(int mode, int difficulty) {
  switch (mode) {
    case kMode4: return GONG4_COUNT;
    case kMode6: return GONG6_COUNT;
    case kMode9: {
      const int counts[] = {GONG9_EASY_COUNT, GONG9_NORMAL_COUNT, GONG9_HARD_COUNT};
      return difficulty >= 0 && difficulty < 3 ? counts[difficulty] : 0;
    }
    case kModeX: {
      const int counts[] = {GONG9_X_EASY_COUNT, GONG9_X_NORMAL_COUNT, GONG9_X_HARD_COUNT};
      return difficulty >= 0 && difficulty < 3 ? counts[difficulty] : 0;
    }
    case kModeP: {
      const int counts[] = {GONG9_P_EASY_CONNT, GONG9_P_NORMAL_COUNT, GONG9_P_HARD_COUNT};
      return difficulty >= 0 && difficulty < 3 ? counts[difficulty] : 0;
    }
    default: return 0;
  }
}

std::string LevelDirOf(int mode) {
  switch (mode) {
    case kMode4: return "json_g4";
    case kMode6: return "json_g6";
    case kMode9: return "json_g9";
    case kModeX: return "json_g9_x";
    case kModeP: return "json_g9_p";
    default: return "";
  }
}

// Needed because three modes share board size 9: without it 9_0_5.sodu would name a save in all
// three.
std::string SavePrefixOf(int mode) {
  switch (mode) {
    case kModeX: return "x_";
    case kModeP: return "p_";
    default: return "";
  }
}

std::string LevelFilePath(int mode, int difficulty, int level) {
  return PUB_strformat("%s/%d_%d_%d.json", LevelDirOf(mode).c_str(), BoardSizeOf(mode), difficulty,
                       level);
}

std::string AnswerFilePath(int mode, int difficulty, int level) {
  return PUB_strformat("%s/a%d_%d_%d.json", LevelDirOf(mode).c_str(), BoardSizeOf(mode),
                       difficulty, level);
}

std::string SaveFileName(int mode, int difficulty, int level) {
  return SavePrefixOf(mode) +
         PUB_strformat("%d_%d_%d.sodu", BoardSizeOf(mode), difficulty, level);
}

std::string RandomSaveFileName(int mode) {
  return SaveFileName(mode, kRandomDifficulty, kRandomLevel);
}

std::string RandomAnswerFileName(int mode) {
  // HasRandomPuzzle holds for boards 4 and 6 alone, so the size is enough to keep these names
  // apart without a mode prefix.
  return PUB_strformat("rand_a%d_%d_%d.sodu", BoardSizeOf(mode), kRandomDifficulty, kRandomLevel);
}

}  // namespace shudu
