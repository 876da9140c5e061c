#pragma once
// Resource look-up and the writable directory.
//
// Relative names are tried in every folder of the search list in turn, below the resource root;
// the first folder that holds the name wins. Absolute paths are used as they are.
#include <string>
#include <vector>

namespace stage {

class FileUtils {
 public:
  static FileUtils& instance();

  void setResourceRoot(const std::string& dir);
  const std::string& resourceRoot() const;

  // Replaces the whole list; entries are folders relative to the resource root ("shudu_v4/pub/").
  void setSearchPaths(const std::vector<std::string>& folders);
  void addSearchPath(const std::string& folder);
  const std::vector<std::string>& searchPaths() const;

  // Full path of the first match, or empty when no folder of the list holds the name.
  // The resource root itself is tried last.
  std::string fullPathFor(const std::string& name) const;
  bool isFileExist(const std::string& nameOrPath) const;
  // The whole file (through the search list for a relative name); false when unreadable.
  bool readFile(const std::string& nameOrPath, std::string& out) const;
  std::string readText(const std::string& nameOrPath) const;

  // The writable directory, with a trailing '/'.
  void setWritableDir(const std::string& dir);
  const std::string& writableDir() const;
  // Creates a directory and its parents; true when it exists afterwards.
  static bool createDirectory(const std::string& path);

 private:
  std::string root_;
  std::string writable_;
  std::vector<std::string> folders_;
};

}  // namespace stage
