#pragma once
// The quoted includes of the sources of a folder, for tests that keep a folder's dependencies
// pointing one way.
//
// Header-only so every test folder can use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tessera_test {

// The quoted includes of every .h and .cpp file directly in folder, as "file: include".
inline std::vector<std::string> QuotedIncludesOf(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const size_t at = line.find("#include \"");
      if (at == std::string::npos) continue;
      const size_t start = at + 10, end = line.find('"', start);
      out.push_back(entry.path().filename().string() + ": " + line.substr(start, end - start));
    }
  }
  return out;
}

// The includes among those that name a path beginning with one of the prefixes.
inline std::vector<std::string> IncludesNaming(const std::vector<std::string>& includes,
                                               const std::vector<std::string>& prefixes) {
  std::vector<std::string> out;
  for (const std::string& include : includes) {
    const size_t path = include.find(": ");
    for (const std::string& prefix : prefixes)
      if (path != std::string::npos && include.compare(path + 2, prefix.size(), prefix) == 0) {
        out.push_back(include);
        break;
      }
  }
  return out;
}

// A folder under a game's root and the include prefixes its sources may not name.
struct FolderRule {
  std::string folder;
  std::vector<std::string> forbidden;
};

// One failure per forbidden include, naming the file and the include; a folder with no sources
// fails too (a renamed folder would otherwise pass unread).
inline void ExpectFoldersNameNone(const std::filesystem::path& root, const std::vector<FolderRule>& rules) {
  for (const FolderRule& rule : rules) {
    SCOPED_TRACE(rule.folder);
    const std::vector<std::string> includes = QuotedIncludesOf(root / rule.folder);
    if (includes.empty()) ADD_FAILURE() << "no sources read from " << (root / rule.folder);
    for (const std::string& include : IncludesNaming(includes, rule.forbidden)) ADD_FAILURE() << include;
  }
}

}  // namespace tessera_test
