// Any Range header against any file size: a part is always inside the file and never empty, and
// a header naming several ranges never gets a part.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "services/http/http_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the file's size: small ones, around a power of two, or from the input.
  uint64_t fileSize = 0;
  const uint8_t pick = data[0];
  ++data, --size;
  if (pick < 64) {
    fileSize = pick;
  } else if (pick < 128) {
    fileSize = (uint64_t(1) << (pick % 64)) - 1 + (pick / 64 % 2);
  } else if (size >= 8) {
    std::memcpy(&fileSize, data, 8);
    data += 8, size -= 8;
  }
  const std::string header(reinterpret_cast<const char*>(data), size);
  const httpsvc::ByteRange r = httpsvc::parseRange(&header, fileSize);
  switch (r.kind) {
    case httpsvc::ByteRange::kPart:
      if (r.first > r.last || r.last >= fileSize) __builtin_trap();
      if (header.find(',') != std::string::npos) __builtin_trap();
      break;
    case httpsvc::ByteRange::kUnsatisfiable:
      if (header.find(',') != std::string::npos) __builtin_trap();
      break;
    case httpsvc::ByteRange::kWhole:
      break;
  }
  return 0;
}
