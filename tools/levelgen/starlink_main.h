// The "starlink" subcommand of tessera_levelgen: writes the five star link map files.
//
//   tessera_levelgen starlink --out DIR [--seed N] [--jobs J] [--quiet]
#pragma once

namespace levelgen {
int StarLinkMain(int argc, char** argv);
}
