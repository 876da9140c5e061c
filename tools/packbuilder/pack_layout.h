#pragma once
// What a level pack holds and what its announcement says, for each of the three update names,
// worked out from the files of a folder of levels: the counts the games read are always the
// counts the pack really holds.
//
// - "shudu_update": level and answer files at the game's paths (json_g9/9_0_111.json and
//   json_g9/a9_0_111.json); the pack gets an "UpdateCount.json" with, per mode and difficulty, the
//   run of levels after the built-in ones that have both files.
// - "hex_update": passes "<difficulty>_<pass>.tmx" (difficulty 1..4) and their tile set pictures;
//   once a pack is in use every pass is read from it, so a difficulty that gains passes must hold
//   passes 1..60 as well; the announcement says "updatePassNum<d>=<blocks of 20 added>".
// - "starLink_update": "starLinkMap<n>.json" (passes 1..50) and "starLinkMap<n>_<k>.json" (passes
//   51 + 50k onward) for the grid sizes 5, 6, 8, 9, 10; every pass is read from the pack once it is
//   in use, so the five first files must be there whole; the announcement says
//   "curPassNum_<n>=<passes held>" for every size.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace packbuilder {

struct PackPlan {
  bool ok = false;
  std::string error;
  std::string announcement;                   // the text of "game_levels_update.txt"
  std::map<std::string, std::string> entries;  // name in the pack -> bytes, in name order
};

// reads(relative path) gives a file of the levels folder, nothing when absent; files lists every
// file of the folder by relative path ('/' separated).
using FileReader = std::function<std::optional<std::string>(const std::string&)>;

PackPlan PlanPack(const std::string& updateName, const std::string& version, const std::string& packFileName,
                  const std::vector<std::string>& files, const FileReader& read);

// The number of passes a star link map file holds: entries 1.. of its array that are passes of
// grid size n (the first element is not a pass), at most 50.
int StarLinkPassesIn(const std::string& json, int n);

}  // namespace packbuilder
