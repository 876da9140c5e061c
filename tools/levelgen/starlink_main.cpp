/*
 * Reads the options of the star link subcommand and returns 0 when the files are written, 1 when
 * making them fails and 2 for wrong usage.
 */
#include "tools/levelgen/starlink_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/levelgen/starlink_levels.h"

namespace levelgen {

int StarLinkMain(int argc, char** argv) {
  std::string out;
  uint64_t seed = kStarLinkSeed;
  int jobs = 2;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(a, "--seed") && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (!std::strcmp(a, "--jobs") && i + 1 < argc) {
      jobs = std::atoi(argv[++i]);
      // Text that is not a number reads as 0, so it falls back to 2 jobs just as 65 does.
      if (jobs < 1 || jobs > 64) jobs = 2;
    } else if (!std::strcmp(a, "--quiet")) {
      quiet = true;
    } else {
      // Unknown options and options lacking their value end here; the emptied folder name leads to
      // the usage message.
      out.clear();
      break;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: tessera_levelgen starlink --out DIR [--seed N] [--jobs J] [--quiet]\n");
    return 2;
  }
  return WriteStarLinkMaps(out, seed, jobs, quiet) ? 0 : 1;
}

}  // namespace levelgen
