#pragma once
// Reads "key = value" text files: one pair a line, '#' starts a comment line, blanks, tabs,
// line ends and ';' around keys and values are ignored, the first line with the key wins.
#include <cstdio>
#include <mutex>
#include <string>

class CConfigFileParser {
 public:
  explicit CConfigFileParser(const std::string& path);
  ~CConfigFileParser();
  CConfigFileParser(const CConfigFileParser&) = delete;
  CConfigFileParser& operator=(const CConfigFileParser&) = delete;

  // Copies the value of key into buffer when it fits (value length + 1 < size) and returns 0;
  // non-zero when the key is absent or the value does not fit. A file that cannot be opened
  // also answers 0 and leaves buffer as it was, so callers clear it first.
  int GetValueByKey(const char* key, char* buffer, int size);
  // The same into a string (no size limit); out is left as it was unless the key is found.
  int GetValueByKey(const std::string& key, std::string& out);

  // The longest line read as one; the rest of a longer line is read as a line of its own.
  static constexpr int kMaxLine = 127;

 private:
  // With mutex_ held: opens the file on first use, rewinds it; false when it cannot be opened.
  bool rewindFile();
  // With mutex_ held: the value of key, scanning from the start; false when absent.
  bool findValue(const std::string& key, std::string& value);

  std::string path_;
  FILE* file_ = nullptr;
  std::mutex mutex_;
};
