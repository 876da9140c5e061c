// The map files of star link: a JSON array whose element 0 is not a pass and whose elements 1 to
// 50 are the passes of one file, each [unused, n, "star text", "solution text"].
//
// Both texts hold n * n integers separated by ';', cell (x, y) at entry y * n + x. In the star
// text 0 is an empty cell and k >= 1 a star of colour k - 1; the solution text gives every cell
// the colour number (1 to 10) of the road that covers it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/starlink/rules/star_types.h"

namespace starlink {

struct StarMap {
  int n = 0;
  std::vector<int> stars;     // n * n colour numbers, 0 for no star
  std::vector<int> solution;  // n * n colour numbers
  // Solution road of colour index c (0..9) from one of its stars to the other; empty for a
  // colour without stars.
  std::vector<std::vector<StarPos>> roads;
  int colours = 0;  // distinct star colours

  int At(const std::vector<int>& grid, int x, int y) const { return grid[y * n + x]; }
};

// The array element that holds pass P of its file: 1 to 50, so the 50th pass of a file is its
// own element 50 (not the first pass again).
int MapElementOfPass(int pass);

// File name of pass P on an n x n grid: "starLinkMap%d.json" for the first 50 passes, else the
// downloaded "starLinkMap%d_%d.json" with the pack number (P - 50) / 50.
std::string MapFileName(int n, int pass);

// A map file parsed once, whose passes are then read out one by one (a package's file holds 50;
// parsing it again for every pass costs more than all the checks together).
class MapFile {
 public:
  MapFile();
  ~MapFile();
  MapFile(MapFile&&) noexcept;
  MapFile& operator=(MapFile&&) noexcept;
  // False with a reason when the text is no JSON array.
  bool Read(const std::string& fileText, std::string& error);
  // The array's length, element 0 included (0 before a successful Read).
  int Elements() const;
  // Element `element` as ReadMapEntry reads it.
  bool Entry(int element, StarMap& out, std::string& error) const;

 private:
  struct Parsed;
  std::unique_ptr<Parsed> parsed_;
};

// Reads element `element` of a map file into out and checks it. False with a reason when the
// text is no JSON array, the element is missing or malformed, or the pass is not sound: its size
// is not one of the five grid sizes, a text does not hold n * n values in range, a colour does
// not have exactly two stars, or the solution does not cover every cell with roads that join
// each colour's stars.
bool ReadMapEntry(const std::string& fileText, int element, StarMap& out, std::string& error);

// Checks a map already split into grids and finds its solution roads (out.roads, out.colours).
bool CheckMap(StarMap& map, std::string& error);

// Splits "a;b;c" into exactly count integers in [low, high]; false on anything else.
bool ParseCells(const std::string& text, int count, int low, int high, std::vector<int>& out);

}  // namespace starlink
