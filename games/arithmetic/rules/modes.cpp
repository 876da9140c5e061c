/*
 * Answers questions about a play mode by range tests and by a table indexed with the mode itself,
 * whose blank row 0 keeps mode 1 at index 1. ModeInfoOf checks the mode before indexing, so it
 * takes any int.
 */
#include "games/arithmetic/rules/modes.h"

namespace susuan {

namespace {

// Indexed by mode; the statistics names are the ones the analytics side already counts under.
constexpr ModeInfo kModes[kModeCount + 1] = {
    {0, "", "", "", 0},
    {1, "susuan_asmd/as1.png", "jiajain1", "Timeas1", 1},
    {2, "susuan_asmd/as2.png", "jiajain2", "Timeas2", 1},
    {3, "susuan_asmd/as3.png", "jiajian3", "Timeas3", 2},
    {4, "susuan_asmd/as4.png", "jiajian4", "Timeas4", 2},
    {5, "susuan_asmd/md2.png", "chengchu1", "Timemd2", 1},
    {6, "susuan_asmd/md3.png", "chengchu2", "Timemd3", 1},
    {7, "susuan_asmd/md4.png", "chengchu3", "Timemd4", 2},
    {8, "susuan_asmd/md5.png", "chengchu4", "Timemd5", 2},
    {9, "susuan24/mode24.png", "24dianji1", "Time24S", 1},
    {10, "susuan24/mode24.png", "24danji2", "Time24D", 2},
};

}  // namespace

bool IsValidMode(int mode) { return mode >= kFirstQuizMode && mode <= kTwentyFourLarge; }
bool IsQuizMode(int mode) { return mode >= kFirstQuizMode && mode <= kLastQuizMode; }
bool IsTwentyFourMode(int mode) { return mode == kTwentyFourSmall || mode == kTwentyFourLarge; }
bool IsAddSubtractMode(int mode) { return mode >= 1 && mode <= 4; }

const ModeInfo& ModeInfoOf(int mode) { return kModes[IsValidMode(mode) ? mode : 1]; }

int DigitsOfMode(int mode) {
  // Tested first because modes 1 to 4 are quiz modes too, and the next line would turn mode 1 into
  // -2. Modes 5 to 8 become 2 to 5 there.
  if (IsAddSubtractMode(mode)) return mode;
  if (IsQuizMode(mode)) return mode - 3;
  return 1;
}

}  // namespace susuan
