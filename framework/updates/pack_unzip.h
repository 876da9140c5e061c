#pragma once
// Unpacking a level pack (a zip archive) into a folder of the writable directory, all or nothing.
//
// The archive comes from a server, so nothing in it is trusted:
// - every entry is checked before anything is written: a name that is absolute ("/x", "C:\x"),
//   climbs out ("../x", "a/../../x"), holds a backslash, a NUL or an empty part, or an entry that
//   is a link refuses the whole pack;
// - the declared sizes are summed and checked against the pack cap (the setting
//   "level_pack_limit", 64 MiB by default), and an entry that inflates far beyond its compressed
//   size (a zip bomb) is refused, both before writing; while writing, an entry that yields more
//   or other bytes than it declared (its size or checksum) fails the pack;
// - the entries go into a fresh folder beside the target; only when every entry was written is
//   the fresh folder put in the target's place (an atomic exchange), so a failure at any point
//   leaves the installed files exactly as they were.
// Folders are made as the files need them, so an archive may list a folder after its files or
// not at all.
#include <cstdint>
#include <string>
#include <vector>

namespace ns_common {

struct PackLimits {
  // The sum of the declared sizes of all entries.
  uint64_t maxTotalBytes = uint64_t(64) << 20;
  // Entries of an archive.
  uint32_t maxEntries = 20000;
  // An entry above ratioFloorBytes may inflate at most maxRatio times its compressed size.
  uint64_t ratioFloorBytes = uint64_t(1) << 20;
  uint64_t maxRatio = 100;
};

// The limits in force: the defaults with the pack cap from the settings.
PackLimits PackLimitsFromSettings();

// Whether an entry name stays inside the folder it is unpacked into (see above). A name ending
// with '/' is a folder entry; its parts are checked the same way.
bool IsSafeEntryName(const std::string& name);

struct UnpackOptions {
  PackLimits limits;
  // Files of the folder being replaced that the new folder keeps (names directly in the folder),
  // unless the pack brings its own: the announcement file of the installed pack.
  std::vector<std::string> keepFromOld;
};

// Unpack the archive held in memory, or read from a file, so that folder (ending with '/', made
// when absent) holds exactly the archive's entries plus the kept files. true on success; on
// failure folder is as it was before the call, and *why (when given) says what went wrong.
bool UnpackArchive(const char* data, size_t size, const std::string& folder, const UnpackOptions& options,
                   std::string* why = nullptr);
bool UnpackArchiveFile(const std::string& zipPath, const std::string& folder, const UnpackOptions& options,
                       std::string* why = nullptr);

}  // namespace ns_common
