#pragma once
// Where the cells of a board sit inside its grid picture. The grid pictures are drawn from the
// same numbers: an outer border of 4, a line of 2 between cells and of 4 between boxes.
#include <string>

#include "stage/geometry.h"

namespace shudu {

inline constexpr int g_GridLineWidth1 = 4;  // outer border
inline constexpr int g_GridLineWidth2 = 2;  // between cells
inline constexpr int g_GridLineWidth3 = 4;  // between boxes

inline constexpr stage::Size g_sizeDigit(74, 74);     // 9x9, X and P boards
inline constexpr stage::Size g_sizeG6Digit(112, 112); // 6x6 board
inline constexpr stage::Size g_sizeG4Digit(169, 169); // 4x4 board

// The cell size of a board of size n (4, 6 or 9).
stage::Size CellSizeOf(int n);
// The lower-left corner of cell [x][y] inside the grid picture of a board of size n.
stage::Vec2 CellOriginOf(int n, int x, int y);
// The grid picture of a mode: "Main/Grid4.png" ... "Main/Grid9_P.png".
std::string GridPictureOf(int mode);
// "Main/g9/", "Main/g6/" or "Main/g4/": the folder of a board's cell pictures.
std::string CellPictureFolderOf(int n);

}  // namespace shudu
