/*
 * Builds the local paths of an update name and reads single values back from the announcement kept
 * there, with a name check for the pack file that goes into a download address. Each lookup opens
 * a new parser on the file, so nothing is cached here between calls.
 */
#include "framework/updates/announcement.h"

#include "framework/updates/check_update_levels.h"
#include "stage/data/file_utils.h"
#include "util/config_file_parser.h"

namespace ns_common {
namespace {
constexpr size_t kMaxPackNameLength = 128;
}  // namespace

// Only listed characters pass: "levels_12.zip" is accepted, "a/b" stops at the slash and "../x" at
// its first dot.
bool IsSafePackFileName(const std::string& name) {
  if (name.empty() || name.size() > kMaxPackNameLength || name.front() == '.') return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

std::string UpdateFolder(const std::string& updateName) {
  return stage::FileUtils::instance().writableDir() + updateName + "/";
}

std::string AnnouncementValue(const std::string& updateName, const std::string& key) {
  std::string value;
  CConfigFileParser parser(UpdateFolder(updateName) + kUpdateAnnouncementFile);
  parser.GetValueByKey(key, value);
  return value;
}

std::string InstalledLevelVersion(const std::string& updateName, const std::string& builtIn) {
  const std::string version = AnnouncementValue(updateName, "version");
  // An empty version value counts the same as no announcement.
  return version.empty() ? builtIn : version;
}

}  // namespace ns_common
