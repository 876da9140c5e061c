/*
 * Deflates a map of names to bytes into a new archive through minizip. One handle serves the whole
 * run: entries are opened, filled and closed in turn, and the archive itself is closed even after
 * an entry has failed.
 */
#include "tools/packbuilder/zip_writer.h"

#include <minizip/zip.h>

namespace packbuilder {

bool WriteZip(const std::string& path, const std::map<std::string, std::string>& entries, std::string* error) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  bool ok = true;
  for (const auto& [name, bytes] : entries) {
    zip_fileinfo info{};
    info.tmz_date = {0, 0, 12, 1, 0, 2026};  // 2026-01-01 12:00: the date never changes the bytes
    // The upper 16 bits hold the Unix mode; the 3 << 8 passed below marks the entry as made on
    // Unix, so unpackers read them that way.
    info.external_fa = 0100644u << 16;        // a plain file, readable by all
    ok = zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0,
                                 -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 0) == ZIP_OK &&
         zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
    if (!ok) {
      if (error) *error = "cannot add " + name;
      break;
    }
  }
  // Closing also writes the central directory, so it can fail on its own; an earlier entry's
  // message is kept.
  if (zipClose(zip, nullptr) != ZIP_OK && ok) {
    if (error) *error = "cannot finish " + path;
    ok = false;
  }
  return ok;
}

}  // namespace packbuilder
