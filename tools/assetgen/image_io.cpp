/*
 * Encodes finished cairo surfaces as PNG or JPEG bytes in memory, and puts byte strings on disk.
 * The encoders return their result as a string and leave the file system alone, so the caller
 * passes that string on to be written. Writing first reads the old file back to compare, then
 * creates the parent folders, then fills a neighbouring file and renames it into place.
 */
#include "tools/assetgen/image_io.h"

#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace assetgen {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// An empty string means failure: chunks already appended are dropped, so a truncated PNG never
// reaches the caller.
std::string encodePng(cairo_surface_t* s) {
  std::string out;
  cairo_surface_flush(s);
  if (cairo_surface_write_to_png_stream(s, appendBytes, &out) != CAIRO_STATUS_SUCCESS) out.clear();
  return out;
}

std::string encodeJpeg(cairo_surface_t* s, int quality) {
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* px = cairo_image_surface_get_data(s);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  // libjpeg allocates this buffer itself and sets both variables, so the bytes are copied into a
  // string before free() releases them.
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, and they would overwrite quality and optimize_coding,
  // so they come between the two.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(px + cinfo.next_scanline * stride);
    for (int x = 0; x < w; ++x) {
      // cairo keeps premultiplied colour: adding the uncovered share of white flattens it.
      uint32_t p = src[x];
      unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      // With premultiplied colour r is at most a, so the sum stays within 255: half-covered black
      // (a 128, r 0) gives 127, and an empty pixel gives 255.
      row[x * 3] = static_cast<unsigned char>(r + (255 - a));
      row[x * 3 + 1] = static_cast<unsigned char>(g + (255 - a));
      row[x * 3 + 2] = static_cast<unsigned char>(b + (255 - a));
    }
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&cinfo, &rp, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string out(reinterpret_cast<char*>(mem), memSize);
  jpeg_destroy_compress(&cinfo);
  free(mem);
  return out;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// For "a/b/c" this makes a, a/b and a/b/c in turn. A leading slash leaves cur empty and is
// skipped, and a folder that exists already counts as success.
bool makeDirs(const std::string& path) {
  if (path.empty()) return true;
  std::string cur;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!cur.empty() && mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (i < path.size()) cur += path[i];
  }
  return true;
}

bool writeIfChanged(const std::string& path, const std::string& bytes) {
  std::string old;
  if (readFile(path, old) && old == bytes) return true;
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && !makeDirs(path.substr(0, slash))) return false;
  // Write beside and rename, so a reader never sees half a file.
  std::string tmp = path + ".part" + std::to_string(getpid());
  {
    // The inner block closes the stream, flushing its buffer before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace assetgen
