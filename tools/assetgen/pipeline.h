#pragma once
// From the content folder to the resource tree: reads the palette and every recipe, plans one
// output per recipe and language, renders them in parallel worker processes, copies the
// hand-written files, and removes outputs of an earlier run that no recipe makes any more.
#include <string>
#include <vector>

namespace assetgen {

struct Options {
  std::string content;  // the content/ folder
  std::string out;      // the resource root
  std::string lame = "lame";
  std::string tmp = "/tmp";
  int jobs = 1;
  bool listOnly = false;  // print the planned outputs and stop
};

// The resource folders: each game's pair of "pub" and language folders.
struct FolderRule {
  const char* name;
  std::vector<std::string> subs;  // "pub", "zh", "en", "ja" as the folder has them
};
const std::vector<FolderRule>& folderRules();

// Returns the process exit status: 0 when every output was made.
int runPipeline(const Options& o);

}  // namespace assetgen
