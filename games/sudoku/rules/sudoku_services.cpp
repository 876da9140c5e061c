/*
 * Holds one process-wide set of stores plus the progress book, and hands them to the callers
 * through free functions. They all go through State(), whose static object is built on first use,
 * so in-memory stores stand in until an install swaps the pointers.
 */
#include "games/sudoku/rules/sudoku_services.h"

#include "games/sudoku/rules/memory_stores.h"

namespace shudu {

namespace {

struct Installed {
  MemoryKeyValueStore keyValues;
  MemoryKeyValueStore config;
  MemoryKeyValueStore bestTimes;
  MemoryFiles files;
  MemoryLevelSource levels;
  // current and ticks take the addresses of the members above, so they have to stay declared below
  // them.
  SudokuServices current{&keyValues, &config, &bestTimes, &files, &levels};
  HurdleTickBook ticks{&files};
};

Installed& State() {
  static Installed state;
  return state;
}

}  // namespace

void InstallSudokuServices(const SudokuServices& services) {
  Installed& s = State();
  // A null member selects the in-memory store even if an earlier call had installed another one.
  // The pointers are borrowed, so the stores must outlive their use here.
  s.current.keyValues = services.keyValues ? services.keyValues : &s.keyValues;
  s.current.config = services.config ? services.config : &s.config;
  s.current.bestTimes = services.bestTimes ? services.bestTimes : &s.bestTimes;
  s.current.files = services.files ? services.files : &s.files;
  s.current.levels = services.levels ? services.levels : &s.levels;
  // The book is given its own files pointer, so it has to be rebound once current.files is
  // settled.
  s.ticks.set_files(s.current.files);
}

const SudokuServices& Services() { return State().current; }

HurdleTickBook& ProcessHurdleTicks() { return State().ticks; }
void ReadHurdleTick() { ProcessHurdleTicks().ReadHurdleTick(); }
void WriteHurdleTick() { ProcessHurdleTicks().WriteHurdleTick(); }
bool GetHurdleTickBy(const std::string& key, Hurdle_Tick_S& out) {
  return ProcessHurdleTicks().GetHurdleTickBy(key, out);
}
void SetHurdleTickBy(const Hurdle_Tick_S& record) { ProcessHurdleTicks().SetHurdleTickBy(record); }

}  // namespace shudu
