/*
 * Gives each settings record a single process-wide object that reads its file when first asked for
 * and writes through the shared base.
 */
#include "games/blocks/adapters/settings_files.h"

#include "framework/file_rd.h"

namespace freeblock {

SettingsFile::SettingsFile(const char* name) : file_(std::make_unique<CFileRD>(name)) {}
// Defined here because unique_ptr needs the complete CFileRD to delete it, and the header only
// declares that class.
SettingsFile::~SettingsFile() = default;

std::string SettingsFile::load() {
  std::string payload;
  if (!file_->Read(payload)) payload.clear();
  return payload;
}

void SettingsFile::store(const std::string& bytes) { file_->Write(bytes.data(), int(bytes.size()), false); }

N2048_TetrisConfig* N2048_TetrisConfig::instance() {
  static N2048_TetrisConfig config;
  return &config;
}
// The base is constructed before record_, so file_ already exists when load() runs.
N2048_TetrisConfig::N2048_TetrisConfig() : SettingsFile(kTetrisConfigFile), record_(DecodeTetrisConfig(load())) {}

N2048_PropConfig* N2048_PropConfig::instance() {
  static N2048_PropConfig config;
  return &config;
}
N2048_PropConfig::N2048_PropConfig() : SettingsFile(kPropConfigFile), record_(DecodePropConfig(load())) {}

}  // namespace freeblock
