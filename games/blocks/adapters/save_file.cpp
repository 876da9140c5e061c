/*
 * Moves the saved game between its struct and the record file, leaving the format to the encode
 * and decode functions.
 */
#include "games/blocks/adapters/save_file.h"

#include <string>

#include "framework/file_rd.h"

namespace freeblock {

SAVE_DATA_VALUE ReadSaveFile() {
  CFileRD file(kSaveFileName);
  std::string text;
  // A failed read returns the default snapshot without decoding.
  if (!file.Read(text)) return SAVE_DATA_VALUE{};
  return DecodeSaveData(text);
}

bool WriteSaveFile(const SAVE_DATA_VALUE& data) {
  CFileRD file(kSaveFileName);
  const std::string text = EncodeSaveData(data);
  return file.Write(text.data(), int(text.size()), false);
}

}  // namespace freeblock
