#pragma once
// Writes zip archives byte by byte for the tests, so that an entry can say anything a hostile
// server might put in it: any name, a link's file mode, a size that lies, a damaged checksum.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ziptest {

struct Entry {
  std::string name;
  std::string data;
  bool deflate = false;
  uint32_t unixMode = 0100644;  // S_IFLNK | 0777 = 0120777 makes a link whose target is data
  int64_t declaredSize = -1;    // the uncompressed size the archive claims; -1: the true one
  bool badCrc = false;
};

inline void put16(std::string& out, uint32_t v) {
  out += char(v & 0xff);
  out += char((v >> 8) & 0xff);
}
inline void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

inline std::string rawDeflate(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline std::string makeZip(const std::vector<Entry>& entries) {
  std::string out, central;
  for (const Entry& e : entries) {
    const std::string body = e.deflate ? rawDeflate(e.data) : e.data;
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())));
    if (e.badCrc) crc ^= 0xdeadbeef;
    const uint32_t size = e.declaredSize < 0 ? uint32_t(e.data.size()) : uint32_t(e.declaredSize);
    const uint32_t offset = uint32_t(out.size());
    const uint16_t method = e.deflate ? 8 : 0;
    put32(out, 0x04034b50);
    put16(out, 20);
    put16(out, 0);
    put16(out, method);
    put32(out, 0);
    put32(out, crc);
    put32(out, uint32_t(body.size()));
    put32(out, size);
    put16(out, uint32_t(e.name.size()));
    put16(out, 0);
    out += e.name;
    out += body;
    put32(central, 0x02014b50);
    put16(central, (3u << 8) | 20);  // made on Unix, so the mode below counts
    put16(central, 20);
    put16(central, 0);
    put16(central, method);
    put32(central, 0);
    put32(central, crc);
    put32(central, uint32_t(body.size()));
    put32(central, size);
    put16(central, uint32_t(e.name.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, e.unixMode << 16);
    put32(central, offset);
    central += e.name;
  }
  const uint32_t centralOffset = uint32_t(out.size());
  out += central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, uint32_t(entries.size()));
  put16(out, uint32_t(entries.size()));
  put32(out, uint32_t(central.size()));
  put32(out, centralOffset);
  put16(out, 0);
  return out;
}

}  // namespace ziptest
