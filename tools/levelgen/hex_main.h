#pragma once
// The "hex" subcommand of tessera_levelgen:
//
//   tessera_levelgen hex --out DIR [--seed N] [--jobs J] [--quiet]
//
// writes DIR/levelsLayer/pass/%d_%d.tmx (difficulty and pass from 1) and the tile set pictures
// block.png and block2.png beside them. The same seed always gives the same bytes.
namespace hexgen {
int levelgenMain(int argc, char** argv);
}
