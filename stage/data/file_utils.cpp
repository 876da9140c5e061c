// The search list is set on the main thread at start-up, but loaders on worker threads read it
// (level packs, text files), so every access goes through a shared lock; the accessors that hand
// out references are for the main thread.
#include "stage/data/file_utils.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <shared_mutex>

#include "util/log.h"

namespace stage {

namespace {

const char* kTag = "FileUtils";

// One lock covers the root, the search list and the writable directory. As a function-local static
// it is built on first use, which C++ makes thread-safe.
std::shared_mutex& listMutex() {
  static std::shared_mutex m;
  return m;
}

// Lets callers join paths by plain concatenation: "pub" becomes "pub/". An empty string stays
// empty, because a lone "/" would turn a relative path into an absolute one.
std::string withSlash(const std::string& dir) {
  if (dir.empty() || dir.back() == '/') return dir;
  return dir + "/";
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool entryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A variable set to nothing counts as unset. XDG_DATA_HOME=/data gives /data/tessera/; with
// neither variable the current directory is used. The folder is not created here.
std::string defaultWritableDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return withSlash(xdg) + "tessera/";
  const char* home = std::getenv("HOME");
  if (home && *home) return withSlash(home) + ".local/share/tessera/";
  return "./";
}

}  // namespace

FileUtils& FileUtils::instance() {
  // The object is never deleted, so destructors of other statics can still use it at exit. The
  // lambda runs once, before any caller gets the reference.
  static FileUtils* utils = [] {
    auto* u = new FileUtils();
    u->writable_ = defaultWritableDir();
    return u;
  }();
  return *utils;
}

void FileUtils::setResourceRoot(const std::string& dir) {
  std::unique_lock lock(listMutex());
  root_ = withSlash(dir);
}

const std::string& FileUtils::resourceRoot() const { return root_; }

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
  std::unique_lock lock(listMutex());
  folders_.clear();
  for (const std::string& f : folders) folders_.push_back(withSlash(f));
}

void FileUtils::addSearchPath(const std::string& folder) {
  std::unique_lock lock(listMutex());
  folders_.push_back(withSlash(folder));
}

const std::vector<std::string>& FileUtils::searchPaths() const { return folders_; }

// With root "/res/", folder "pub/" and name "a.png" this tries /res/pub/a.png, then /res/a.png. An
// absolute folder is not put below the root. The lock is held during the disk checks, so setters
// wait for a running look-up.
std::string FileUtils::fullPathFor(const std::string& name) const {
  if (name.empty()) return "";
  if (isAbsolute(name)) return entryExists(name) ? name : "";
  std::shared_lock lock(listMutex());
  for (const std::string& folder : folders_) {
    std::string candidate = isAbsolute(folder) ? folder + name : root_ + folder + name;
    if (entryExists(candidate)) return candidate;
  }
  std::string atRoot = root_ + name;
  if (entryExists(atRoot)) return atRoot;
  return "";
}

bool FileUtils::isFileExist(const std::string& nameOrPath) const {
  return !fullPathFor(nameOrPath).empty();
}

bool FileUtils::readFile(const std::string& nameOrPath, std::string& out) const {
  out.clear();
  std::string path = fullPathFor(nameOrPath);
  // The look-up also matches directories, and opening one as a stream may succeed on Linux, so
  // they are refused here.
  if (path.empty() || isDirectory(path)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    TLOGW(kTag, "cannot read %s", path.c_str());
    return false;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) out.reserve(static_cast<size_t>(size));
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    TLOGW(kTag, "reading %s failed", path.c_str());
    out.clear();
    return false;
  }
  return true;
}

// Gives an empty string for a missing file as well as for an empty one; readFile tells the two
// apart.
std::string FileUtils::readText(const std::string& nameOrPath) const {
  std::string text;
  readFile(nameOrPath, text);
  return text;
}

void FileUtils::setWritableDir(const std::string& dir) {
  std::unique_lock lock(listMutex());
  writable_ = withSlash(dir);
}

const std::string& FileUtils::writableDir() const { return writable_; }

bool FileUtils::createDirectory(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // create_directories returns false for a directory that already exists, so the check below
  // decides success, not its result.
  std::filesystem::create_directories(path, ec);
  if (isDirectory(path)) return true;
  TLOGW(kTag, "cannot create directory %s: %s", path.c_str(), ec.message().c_str());
  return false;
}

}  // namespace stage
