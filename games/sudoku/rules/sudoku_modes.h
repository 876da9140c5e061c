#pragma once
// The five Sudoku boards, their level counts and the names of every file that belongs to a level.
// These names are a stored format: the level tool writes the built-in levels under them, downloaded
// packs use the same tree, and the save files of players' devices carry them. Never change them.
#include <string>

namespace shudu {

enum SudokuMode : int {
  kMode4 = 0,  // 4x4, 2x2 boxes; difficulty 0 numbered levels, 1 a random puzzle
  kMode6 = 1,  // 6x6, boxes three wide and two high; difficulty 0 numbered, 1 random
  kMode9 = 2,  // 9x9; difficulties 0 beginner, 1 intermediate, 2 master
  kModeX = 3,  // 9x9 with both diagonals
  kModeP = 4,  // 9x9 with the main diagonal and two 3x3 windows
};
constexpr int kModeCount = 5;

constexpr int GONG4_COUNT = 60;
constexpr int GONG6_COUNT = 90;
constexpr int GONG9_EASY_COUNT = 110;
constexpr int GONG9_NORMAL_COUNT = 110;
constexpr int GONG9_HARD_COUNT = 110;
constexpr int GONG9_X_EASY_COUNT = 30;
constexpr int GONG9_X_NORMAL_COUNT = 30;
constexpr int GONG9_X_HARD_COUNT = 30;
constexpr int GONG9_P_EASY_CONNT = 30;
constexpr int GONG9_P_NORMAL_COUNT = 30;
constexpr int GONG9_P_HARD_COUNT = 30;

// The largest board; a saved game always has room for this many cells.
constexpr int kMaxSize = 9;
constexpr int kMaxCells = kMaxSize * kMaxSize;

// Difficulty 1 of the 4x4 and 6x6 boards is the random puzzle; it is always saved as level 0.
constexpr int kRandomDifficulty = 1;
constexpr int kRandomLevel = 0;

// Folder of the downloaded level packs inside the writable directory.
extern const char* const g_ShuduUpdateDir;  // "shudu_update"
// The pack's table of added level counts, inside g_ShuduUpdateDir.
extern const char* const kUpdateCountFile;  // "UpdateCount.json"
// The progress backup file in the writable directory.
extern const char* const kHurdleTickFile;  // "shudu_hurdletick.sodu"

bool IsValidMode(int mode);
// Board size N of a mode (4, 6 or 9); 0 for an unknown mode.
int BoardSizeOf(int mode);
// Box width and height of a board of size n (2x2, 3x2, 3x3); 0 for other sizes.
int BoxWidthOf(int n);
int BoxHeightOf(int n);
// The region number of the cell (x, y) when regions are the boxes of a board of size n:
// boxes are numbered left to right, bottom band first.
int BoxRegionOf(int n, int x, int y);

// Number of difficulties the level list offers (2 for 4x4 and 6x6, 3 otherwise).
int DifficultyCountOf(int mode);
// Number of difficulties that have numbered levels (1 for 4x4 and 6x6, 3 otherwise).
int NumberedDifficultyCountOf(int mode);
// Whether the mode offers a random puzzle (4x4 and 6x6).
bool HasRandomPuzzle(int mode);

// Number of built-in numbered levels of a mode and difficulty: 60, 90, 110 or 30; 0 where there
// are none (the random difficulty, unknown modes, difficulties out of range).
int BuiltInLevelCount(int mode, int difficulty);
// The count that progress wraps at (see LimitMaxFinish): the 4x4 and 6x6 boards use their one
// count whatever the difficulty; the 9x9 boards use the count of difficulties 0..2 and 0 above.
int BaseCountForProgress(int mode, int difficulty);

// "json_g4", "json_g6", "json_g9", "json_g9_x", "json_g9_p"; "" for an unknown mode.
std::string LevelDirOf(int mode);
// "", "", "", "x_", "p_".
std::string SavePrefixOf(int mode);

// Relative path of a level file, e.g. "json_g9/9_1_17.json".
std::string LevelFilePath(int mode, int difficulty, int level);
// Relative path of an answer file, e.g. "json_g9/a9_1_17.json".
std::string AnswerFilePath(int mode, int difficulty, int level);
// Name of the saved game of a level in the writable directory, e.g. "x_9_0_5.sodu".
std::string SaveFileName(int mode, int difficulty, int level);
// Name of the saved random puzzle of a mode: "4_1_0.sodu" or "6_1_0.sodu".
std::string RandomSaveFileName(int mode);
// Name of the stored answer of a random puzzle: "rand_a4_1_0.sodu" or "rand_a6_1_0.sodu".
std::string RandomAnswerFileName(int mode);

}  // namespace shudu
