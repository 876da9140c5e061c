#pragma once
// The saved game on file: "data.json" in the writable directory, through the record file class.
#include "games/blocks/rules/save_snapshot.h"

namespace freeblock {

// The snapshot on file; no saved game when the file is missing or damaged.
SAVE_DATA_VALUE ReadSaveFile();
// Replaces the file's record at once; false when it could not be written (the old one stays).
bool WriteSaveFile(const SAVE_DATA_VALUE& data);

}  // namespace freeblock
