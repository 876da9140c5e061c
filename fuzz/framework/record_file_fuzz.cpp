// Any bytes on file: reading a record never crashes, never allocates more than the file holds,
// and a record it accepts is one whose length, marker and end mark are all in place.
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/file_rd.h"
#include "fuzz_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzDir() + "/record.dat";
  if (!writeWholeFile(path, data, size)) return 0;
  CFileRD file(path);
  void* buffer = nullptr;
  int length = 0;
  if (file.Read(&buffer, &length)) {
    if (length <= 0 || static_cast<size_t>(length) + 8 > size) __builtin_trap();
    if (static_cast<char*>(buffer)[length] != '\0') __builtin_trap();
    int onFile = 0;
    if (!file.getConfigLength(onFile) || onFile != length) __builtin_trap();
    // Written back, the payload reads the same.
    std::string copy(static_cast<char*>(buffer), static_cast<size_t>(length));
    CFileRD::ReleaseBuff(&buffer);
    if (!file.Write(copy.data(), length, size % 2 == 0)) return 0;
    std::string again;
    if (!file.Read(again) || again != copy) __builtin_trap();
  } else if (buffer != nullptr || length != 0) {
    __builtin_trap();
  }
  return 0;
}
