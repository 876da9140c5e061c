// Runs tessera_levelgen into a fresh folder and compares folders of level files.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace levelgen_test {

namespace fs = std::filesystem;

// A folder under the temporary directory, removed with the object.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name)
      : path_(fs::temp_directory_path() / ("tessera_levelgen_" + name + "_" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The tool's exit status with the given arguments (standard error kept out of the test log).
inline int RunTool(const std::string& args) {
  const std::string command = std::string("'") + LEVELGEN_PATH + "' " + args + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every regular file below root (relative path -> bytes).
inline std::map<std::string, std::string> ReadTree(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), root).string()] = bytes.str();
  }
  return files;
}

inline const fs::path& ShippedLevels() {
  static const fs::path root = fs::path(TESSERA_SOURCE_DIR) / "content/levels/sudoku";
  return root;
}

// The shipped files of one level folder whose names start with the given prefixes.
inline std::map<std::string, std::string> ShippedSubset(const std::string& dir, const std::string& stem) {
  std::map<std::string, std::string> out;
  for (const auto& [name, bytes] : ReadTree(ShippedLevels())) {
    const std::string file = fs::path(name).filename().string();
    if (fs::path(name).parent_path() == dir && (file.rfind(stem, 0) == 0 || file.rfind("a" + stem, 0) == 0))
      out[name] = bytes;
  }
  return out;
}

}  // namespace levelgen_test
