/*
 * Builds minimal PNG files in memory and writes them to disk. writePng lays out raw scanlines,
 * deflates them and wraps header, pixel data and end marker with putChunk, which uses putU32 for
 * its numbers. TempFolder supplies a directory that is removed with everything in it on
 * destruction, so it must outlive the use of pictures written there.
 */
#pragma once
// Small PNG files for the guide's tests, written with zlib so no picture needs to be shipped.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace guidetest {

// PNG numbers are big-endian: a width of 360 (0x168) becomes the bytes 00 00 01 68.
inline void putU32(std::vector<unsigned char>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

inline void putChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  putU32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers type and data but not the length, so the start is taken after the length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putU32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// An opaque RGB picture of one colour.
inline void writePng(const std::string& path, int width, int height, unsigned char r = 200, unsigned char g = 120,
                     unsigned char b = 60) {
  std::vector<unsigned char> raw;
  for (int y = 0; y < height; ++y) {
    // Each scanline starts with a filter byte; 0 means unfiltered pixels.
    raw.push_back(0);
    for (int x = 0; x < width; ++x) raw.insert(raw.end(), {r, g, b});
  }
  // This is the worst-case size; compress replaces it with the real one, and the buffer is cut to
  // that.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packedSize);

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> header;
  putU32(header, static_cast<uint32_t>(width));
  putU32(header, static_cast<uint32_t>(height));
  // 8 bits per channel and colour type 2 (RGB), then the standard compression and filter methods
  // and no interlacing.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", packed);
  putChunk(png, "IEND", {});
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessera-guide-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    // mkdtemp fills in the X's in place and returns null on failure, which leaves the path empty.
    path_ = made ? made : "";
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace guidetest
