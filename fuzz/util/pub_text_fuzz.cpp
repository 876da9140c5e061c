// The text helpers on any input: splitting and joining give the text back, number parsing never
// reads past the text, UTF-8 lengths stay inside it, GBK conversion never overflows its buffer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "util/pub_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* s = text.c_str();  // stops at the first NUL, as callers' texts do
  const size_t len = std::strlen(s);

  for (const char* sep : {",", "::", "|"}) {
    std::vector<std::string> pieces;
    if (PUB_Split(s, sep, pieces) == 0) {
      if (PUB_vecto2str(pieces, sep) != std::string(s)) __builtin_trap();
    } else if (len != 0 || !pieces.empty()) {
      __builtin_trap();
    }
  }
  int i = 0;
  PUB_atoi(s, i);
  float f = 0;
  PUB_atof(s, f);
  for (int n : {0, 1, 3, 1000}) {
    const int bytes = PUB_getUTF8Length(s, n);
    if (bytes < 0 || static_cast<size_t>(bytes) > len) __builtin_trap();
  }
  char out[32];
  PUB_GBKToUTF8(s, out, sizeof out);
  if (std::memchr(out, '\0', sizeof out) == nullptr) __builtin_trap();
  (void)PUB_strreplace(text, "a", "bb");
  (void)PUB_strformat("%s|%d", s, static_cast<int>(len));
  return 0;
}
