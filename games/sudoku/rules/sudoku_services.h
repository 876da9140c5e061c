#pragma once
// The stores of the running app, installed once at start-up by the game (which adapts the
// engine's key-value store, the JSON data files, the writable directory and the resource search
// list). A store that was not installed is an in-memory one: the game then runs but keeps nothing.
#include "games/sudoku/rules/hurdle_tick.h"
#include "games/sudoku/rules/storage_interfaces.h"

namespace shudu {

struct SudokuServices {
  IKeyValueStore* keyValues = nullptr;  // the engine's key-value store
  IKeyValueStore* config = nullptr;     // "ShuduCfg.dat"
  IKeyValueStore* bestTimes = nullptr;  // "ShuduHisTm.dat"
  IWritableFiles* files = nullptr;      // the writable directory
  ILevelFileSource* levels = nullptr;   // downloaded packs, then the resources
};

// Installs the stores (null members keep the in-memory ones) and binds the progress backup to
// the writable directory; it is not read here (ReadHurdleTick at start-up does that).
void InstallSudokuServices(const SudokuServices& services);
// The installed stores, every member non-null.
const SudokuServices& Services();

// The process's progress backup (`g_vctHurdleTick` and its file).
HurdleTickBook& ProcessHurdleTicks();
void ReadHurdleTick();
void WriteHurdleTick();
bool GetHurdleTickBy(const std::string& key, Hurdle_Tick_S& out);
void SetHurdleTickBy(const Hurdle_Tick_S& record);

}  // namespace shudu
