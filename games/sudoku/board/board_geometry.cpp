/*
 * Works out cell sizes, cell positions and picture names from the board size or mode, with
 * everything unknown treated as a 9x9 board.
 */
#include "games/sudoku/board/board_geometry.h"

#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {

stage::Size CellSizeOf(int n) {
  switch (n) {
    case 4: return g_sizeG4Digit;
    case 6: return g_sizeG6Digit;
    default: return g_sizeDigit;
  }
}

stage::Vec2 CellOriginOf(int n, int x, int y) {
  const stage::Size cell = CellSizeOf(n);
  const int bw = BoxWidthOf(n) > 0 ? BoxWidthOf(n) : 3;
  const int bh = BoxHeightOf(n) > 0 ? BoxHeightOf(n) : 3;
  // What a box line adds beyond a cell line. On a 9x9 board with boxes 3 wide, column 4 starts at
  // 4 + 4 * 76 + 2 = 310. The fallback to 3 above avoids dividing by zero.
  const int extra = g_GridLineWidth3 - g_GridLineWidth2;
  return stage::Vec2(
      float(g_GridLineWidth1) + x * (cell.width + g_GridLineWidth2) + float(extra * (x / bw)),
      float(g_GridLineWidth1) + y * (cell.height + g_GridLineWidth2) + float(extra * (y / bh)));
}

std::string GridPictureOf(int mode) {
  switch (mode) {
    case kMode4: return "Main/Grid4.png";
    case kMode6: return "Main/Grid6.png";
    case kModeX: return "Main/Grid9_X.png";
    case kModeP: return "Main/Grid9_P.png";
    default: return "Main/Grid9.png";
  }
}

std::string CellPictureFolderOf(int n) {
  switch (n) {
    case 4: return "Main/g4/";
    case 6: return "Main/g6/";
    default: return "Main/g9/";
  }
}

}  // namespace shudu
