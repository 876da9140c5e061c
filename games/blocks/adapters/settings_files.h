#pragma once
// The two settings files of the block puzzle, one object each for the whole process, created on
// first use: "TetrisConfig.dat" (sound switch and the rest) and "PropConfig.dat" (prop uses of the
// game running). A setter given the value already held writes nothing; any other value is stored
// and the whole record rewritten at once.
#include <cstdint>
#include <memory>
#include <string>

#include "games/blocks/rules/settings_records.h"

class CFileRD;

namespace freeblock {

// A record file read once and rewritten whole on every change.
class SettingsFile {
 protected:
  explicit SettingsFile(const char* name);
  ~SettingsFile();
  // The payload on file, "" when there is none.
  std::string load();
  // Sets field to value and, when that changed it, writes encode() at once.
  template <class Encode>
  void set(int32_t& field, int value, Encode encode) {
    if (field == value) return;
    field = value;
    store(encode());
  }

 private:
  void store(const std::string& bytes);
  std::unique_ptr<CFileRD> file_;
};

class N2048_TetrisConfig : SettingsFile {
 public:
  static N2048_TetrisConfig* instance();
  int getPlayMode() const { return record_.playMode; }
  int getSoundState() const { return record_.soundState; }
  int getForecast() const { return record_.forecast; }
  int getBestScore() const { return record_.bestScore; }
  void setPlayMode(int v) { change(record_.playMode, v); }
  void setSoundState(int v) { change(record_.soundState, v); }
  void setForecast(int v) { change(record_.forecast, v); }
  void setBestScore(int v) { change(record_.bestScore, v); }

 private:
  N2048_TetrisConfig();
  void change(int32_t& field, int v) {
    set(field, v, [this] { return EncodeTetrisConfig(record_); });
  }
  TetrisConfigRecord record_;
};

class N2048_PropConfig : SettingsFile {
 public:
  static N2048_PropConfig* instance();
  int getAddCell() const { return record_.addCell; }
  int getDelCell() const { return record_.delCell; }
  void setAddCell(int v) { change(record_.addCell, v); }
  void setDelCell(int v) { change(record_.delCell, v); }

 private:
  N2048_PropConfig();
  void change(int32_t& field, int v) {
    set(field, v, [this] { return EncodePropConfig(record_); });
  }
  PropConfigRecord record_;
};

}  // namespace freeblock
