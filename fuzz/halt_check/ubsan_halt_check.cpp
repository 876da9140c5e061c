// Built like every fuzz target, this program does one undefined thing (a signed overflow) when its
// input starts with "overflow". The smoke run expects it to stop there: if the fuzz build ever let
// the undefined-behaviour sanitizer print and carry on again, its findings would pass unnoticed.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static volatile int big = INT_MAX;
  if (size >= 8 && std::memcmp(data, "overflow", 8) == 0) {
    volatile int sum = big + static_cast<int>(size);
    (void)sum;
  }
  return 0;
}
