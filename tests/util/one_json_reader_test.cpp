// JSON from outside is read only through jsonread::parse: a RapidJSON parse called anywhere else
// in the app, the service or the tools brings back the recursion a nested file overflows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(OneJsonReader, NoOtherCodeCallsTheLibrarysParse) {
  const fs::path root = TESSERA_SOURCE_DIR;
  const std::regex parseCall(R"((\.|->)\s*(Parse|ParseStream|ParseInsitu)\s*[<(]|rapidjson::(Generic)?Reader\b)");
  std::vector<std::string> offenders;
  int scanned = 0;
  for (const char* folder : {"util", "stage", "platform", "net", "framework", "shell", "games", "desktop",
                             "services", "tools"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path& p = entry.path();
      if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
      if (p == root / "util/json_reader.cpp") continue;
      std::ifstream in(p);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ++scanned;
      // Only files that use RapidJSON: tinyxml2 has a Parse of its own, with its own depth limit.
      if (text.find("rapidjson") == std::string::npos) continue;
      if (std::regex_search(text, parseCall)) offenders.push_back(fs::relative(p, root).string());
    }
  }
  EXPECT_GT(scanned, 100) << "the source tree was not found at " << root;
  EXPECT_TRUE(offenders.empty()) << "parse through util/json_reader.h instead: " << ::testing::PrintToString(offenders);
}

}  // namespace
