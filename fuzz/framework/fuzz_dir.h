#pragma once
// A private folder for the files a fuzz target writes, made once per process.
#include <stdlib.h>

#include <cstdio>
#include <string>

inline const std::string& fuzzDir() {
  static const std::string dir = [] {
    char templ[] = "/tmp/tessera-fuzz-XXXXXX";
    const char* made = mkdtemp(templ);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  return dir;
}

inline bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}
