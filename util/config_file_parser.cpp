/*
 * Looks up one key at a time by rescanning the file from its start, with nothing cached between
 * calls. The file is opened on the first lookup and stays open until destruction; a failed open is
 * tried again on the next call. Each public lookup holds the mutex throughout, because the read
 * position is shared.
 */
#include "util/config_file_parser.h"

#include <cstring>

namespace {

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';'; }

std::string trim(const char* begin, const char* end) {
  while (begin < end && isTrimmed(*begin)) ++begin;
  while (end > begin && isTrimmed(end[-1])) --end;
  return std::string(begin, end);
}

}  // namespace

CConfigFileParser::CConfigFileParser(const std::string& path) : path_(path) {}

CConfigFileParser::~CConfigFileParser() {
  if (file_ != nullptr) std::fclose(file_);
}

bool CConfigFileParser::rewindFile() {
  // Read-only: the parser never writes, and a file without write permission is still readable.
  if (file_ == nullptr) file_ = std::fopen(path_.c_str(), "r");
  if (file_ == nullptr) return false;
  // Also clears the end-of-file state that an earlier scan left behind.
  std::rewind(file_);
  return true;
}

bool CConfigFileParser::findValue(const std::string& key, std::string& value) {
  char line[kMaxLine + 1];
  while (std::fgets(line, sizeof line, file_) != nullptr) {
    if (line[0] == '#') continue;
    // Only the first '=' splits the line, so "url = a=b" gives the value "a=b".
    const char* eq = std::strchr(line, '=');
    if (eq == nullptr) continue;
    std::string lineKey = trim(line, eq);
    if (lineKey.empty() || lineKey != key) continue;
    value = trim(eq + 1, line + std::strlen(line));
    return true;
  }
  return false;
}

int CConfigFileParser::GetValueByKey(const char* key, char* buffer, int size) {
  if (key == nullptr || buffer == nullptr) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!rewindFile()) return 0;
  std::string value;
  if (!findValue(key, value)) return -1;
  // One byte more than the text and its NUL is demanded: a buffer of 10 takes at most 8
  // characters.
  if (static_cast<long long>(value.size()) + 1 >= size) return -1;
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return 0;
}

int CConfigFileParser::GetValueByKey(const std::string& key, std::string& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!rewindFile()) return 0;
  std::string value;
  if (!findValue(key, value)) return -1;
  out = value;
  return 0;
}
