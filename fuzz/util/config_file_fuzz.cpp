// Any key=value file: look-ups never crash and never write past the buffer they are given.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "util/config_file_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    char templ[] = "/tmp/tessera-fuzz-cfg-XXXXXX";
    int fd = mkstemp(templ);
    if (fd >= 0) close(fd);
    return std::string(templ);
  }();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  CConfigFileParser parser(path);
  const char* keys[] = {"version", "name", "", "a"};
  for (const char* key : keys) {
    char buffer[16];
    std::memset(buffer, 'z', sizeof buffer);
    if (parser.GetValueByKey(key, buffer, 8) == 0 && std::memchr(buffer, '\0', 8) == nullptr &&
        buffer[0] != 'z')
      __builtin_trap();  // a value copied without its end
    for (size_t k = 8; k < sizeof buffer; ++k)
      if (buffer[k] != 'z') __builtin_trap();  // nothing beyond the size given
    std::string value;
    parser.GetValueByKey(std::string(key), value);
  }
  return 0;
}
