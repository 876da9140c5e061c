#pragma once
// The one way the app replaces a file: a reader, a crash or a power loss finds either the old
// file whole or the new one whole, never a short or empty one.
//
// The bytes go to "<path>.part" beside the file (made fresh, with the given mode, as the umask
// allows), are synced to the disk, the part is renamed over the file and the folder is synced,
// so the rename itself is kept. Every step is checked: on a failure before the rename the part is
// removed and the old file stays as it was.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace stage {

struct FileWrite {
  bool ok = false;
  bool replaced = false;     // the new file is in place (only the folder's sync may have failed)
  const char* step = "";     // the step that failed: "open", "write", "sync", "close", "rename", "folder sync"
  int error = 0;             // its errno
  explicit operator bool() const { return ok; }
  // "write: No space left on device", for logs.
  std::string why() const;
};

FileWrite writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0644);

// Syncs the folder that holds path, so a rename or a new name in it survives a power loss.
// True also where the filesystem cannot sync a folder.
bool syncFolderOf(const std::string& path);

}  // namespace stage
