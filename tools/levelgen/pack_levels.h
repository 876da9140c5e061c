#pragma once
// Levels for downloadable packs, made by the same generators and checks as the built-in ones but
// from other seeds, numbered after the built-in levels, and never a copy of a built-in level:
//
//   tessera_levelgen sudoku-pack --out DIR --mode M --difficulty D --count N [--seed S]
//                                [--against BUILT_IN_DIR]
//       levels base+1 .. base+N of that mode and difficulty (json_g9/9_0_111.json, ...); with
//       --against, boards equal to a level there are skipped
//   tessera_levelgen hex-pack --out DIR [--seed S]
//       every difficulty's built-in passes 1..60 and new passes 61..80 ("1_61.tmx", ...) with the
//       tile set pictures, at the top of DIR (a pack replaces the whole folder)
//   tessera_levelgen starlink-pack --out DIR [--seed S] [--jobs J] [--size N]
//       the built-in "starLinkMap<n>.json" and new passes 51..100 in "starLinkMap<n>_0.json":
//       by default the harder half of the pool the built-in passes are the easier half of, so
//       the passes go on rising (--seed: from a pool of its own; --size: one grid size only)
//
// tools/packbuilder turns DIR into the pack and its announcement.
namespace levelgen {
int SudokuPackMain(int argc, char** argv);
int HexPackMain(int argc, char** argv);
int StarLinkPackMain(int argc, char** argv);
}  // namespace levelgen
