#pragma once
// The command line of the app as the upper layers see it (shell, hosts): parsed once by main and
// readable from anywhere afterwards.
#include <cstdint>
#include <optional>
#include <string>

namespace stage {

struct AppOptions {
  bool headless = false;
  std::string dataDir;      // the writable directory (always set after parsing)
  std::string stateDir;     // the log and the window's place (always set after parsing)
  std::string resourceDir;  // the resource root (always set after parsing)
  std::string locale;       // e.g. "zh_CN"; from the environment when not given
  std::optional<uint64_t> seed;       // seed of every random source, when given
  std::optional<int64_t> startTime;   // headless: the wall clock at start
  std::string script;       // driver script ("-" for standard input), empty for none
  std::string settingsPath; // settings file (default: settings.json in the data dir)
  bool demo = false;        // open the engine's demo scene instead of the app
  bool showHelp = false;
  bool showVersion = false;
};

// Parses argv; on failure returns false with a message naming the bad option. Fills the
// defaults: data dir $XDG_DATA_HOME/tessera or ~/.local/share/tessera, state dir (log, window
// place) $XDG_STATE_HOME/tessera or ~/.local/state/tessera, but the data dir itself when one is
// given (a profile of its own keeps everything together), resources in
// <directory of the executable>/resources, locale from LC_ALL / LC_MESSAGES / LANG ("en_US" when
// unset or "C"), settings <data dir>/settings.json. The locale, given or not, is brought to the
// form language_REGION (util/locale_name.h).
bool parseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
std::string appOptionsUsage();

// The options of this run (defaults until setAppOptions is called).
const AppOptions& appOptions();
void setAppOptions(const AppOptions& options);

}  // namespace stage
