/*
 * Turns the command line and the environment into one AppOptions value and keeps the copy that the
 * rest of the program reads. parseAppOptions first collects what argv names into a local value,
 * then fills the gaps from the XDG variables, the executable's location and the locale variables.
 * Parsing does not publish its result: appOptions() returns plain defaults until setAppOptions
 * stores a value.
 */
#include "stage/app_options.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "util/locale_name.h"

namespace stage {

namespace {
AppOptions& current() {
  // Allocated on first use and never deleted, so code that runs during process exit can still read
  // the options.
  static AppOptions* o = new AppOptions();
  return *o;
}

std::string executableDir() {
  char buf[4096];
  // readlink writes no terminating zero, so one byte of the buffer is held back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  // On failure the working directory stands in, and the resource paths become relative to it.
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string p(buf);
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

// Tests for read permission, so a file that exists but cannot be read counts as absent.
bool fileExists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// $VAR/tessera, else ~ + fallback + /tessera (the XDG base directories).
std::string xdgDir(const char* var, const char* fallback) {
  const char* xdg = getenv(var);
  // A variable set to the empty string counts as unset. With neither it nor HOME usable, the
  // result is relative, such as ./.local/share/tessera.
  if (xdg && *xdg) return std::string(xdg) + "/tessera";
  const char* home = getenv("HOME");
  return std::string(home && *home ? home : ".") + fallback + "/tessera";
}

// The resources next to the executable in a build tree, else where an installation puts them.
std::string defaultResourceDir() {
  const std::string dir = executableDir();
  if (fileExists(dir + "/resources")) return dir + "/resources";
  return dir + "/../share/tessera";
}

std::string localeFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    // Drops the encoding and modifier: zh_CN.UTF-8 becomes zh_CN, de_DE@euro becomes de_DE. With
    // neither mark present, find_first_of gives npos and the whole string stays.
    s = s.substr(0, s.find_first_of(".@"));
    // Tested after the cut so that C.UTF-8 is skipped as well. The search then moves on: LC_ALL=C
    // with LANG=ja_JP.UTF-8 yields ja_JP.
    if (s.empty() || s == "C" || s == "POSIX") continue;
    return PUB_NormalizeLocale(s);
  }
  return "en_US";
}

template <class T>
bool parseInteger(const char* text, T& out) {
  const char* end = text + strlen(text);
  auto r = std::from_chars(text, end, out);
  // The whole text must be consumed: 12x stops at x and is refused, as are an empty text, a
  // leading space or plus sign, and a number too large for T. An unsigned T also refuses a minus
  // sign.
  return r.ec == std::errc() && r.ptr == end && end != text;
}
}  // namespace

std::string appOptionsUsage() {
  return "usage: tessera [options]\n"
         "  --headless          no window, silent audio, simulated time (1/60 s a frame),\n"
         "                      no server but those the settings name\n"
         "  --data-dir DIR      the writable directory (default: $XDG_DATA_HOME/tessera)\n"
         "  --resources DIR     the resource root (default: resources next to the executable, else\n"
         "                      ../share/tessera from it)\n"
         "  --locale LOCALE     e.g. zh_CN, ja_JP, en_US\n"
         "  --seed N            seed of every random source\n"
         "  --time EPOCH        headless: the wall clock at start (seconds since 1970)\n"
         "  --script FILE       run driver commands from FILE ('-' for standard input), then exit\n"
         "  --settings FILE     settings file (default: $XDG_CONFIG_HOME/tessera/settings.json, else\n"
         "                      settings.json in the data directory)\n"
         "  --demo              open the engine demo scene\n"
         "  --help              this text\n"
         "  --version           the version of tessera\n"
         "Keys in a window:\n"
         "  F11                 full screen on and off\n"
         "  Tab, arrows         move the focus ring over the buttons (on every screen)\n"
         "  Enter, Space        press the button under the ring\n"
         "  Escape, Backspace   back: over a game opens its pause menu (the hex tutorial asks\n"
         "                      whether to leave it), over a dialog closes it, else leaves\n"
         "  Sudoku              arrows move, 1-9 write, 0 or Delete clears, N notes, F flag,\n"
         "                      H hint, Space or P pause, Ctrl+Z undo, Ctrl+Y redo\n"
         "  Quick math          1-4 or A-D answer\n"
         "  24 game             digits, + - * / ( ), Enter checks, Backspace deletes\n"
         "  Block puzzle        1-3 lift a piece, arrows move it, Enter drops it,\n"
         "                      Backspace puts it back\n"
         "  Star link           arrows move the cursor, Enter starts a road at a star, arrows\n"
         "                      draw it (back over it takes back), Enter ends it\n"
         "  Hex tangram         1-9 pick a part, arrows move it, Enter lays it, Backspace\n"
         "                      puts it back or takes back the last one laid\n"
         "  Plus one            arrows move the cursor, Enter or Space taps the block\n";
}

// Works on a local copy, so out stays untouched on failure. --help and --version only set flags; a
// bad option after them still fails the parse. A repeated option keeps its last value.
bool parseAppOptions(int argc, char** argv, AppOptions& out, std::string& error) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it. The next word is
    // accepted whatever it looks like, which lets --time -5 through.
    auto value = [&](const char*& v) {
      if (i + 1 >= argc) {
        error = "option " + a + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--help" || a == "-h") {
      o.showHelp = true;
    } else if (a == "--version") {
      o.showVersion = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      o.dataDir = v;
    } else if (a == "--resources") {
      if (!value(v)) return false;
      o.resourceDir = v;
    } else if (a == "--locale") {
      if (!value(v)) return false;
      o.locale = PUB_NormalizeLocale(v);
    } else if (a == "--seed") {
      if (!value(v)) return false;
      uint64_t s = 0;
      if (!parseInteger(v, s)) {
        error = std::string("--seed needs a non-negative whole number, not '") + v + "'";
        return false;
      }
      o.seed = s;
    } else if (a == "--time") {
      if (!value(v)) return false;
      int64_t t = 0;
      if (!parseInteger(v, t)) {
        error = std::string("--time needs seconds since 1970, not '") + v + "'";
        return false;
      }
      o.startTime = t;
    } else if (a == "--script") {
      if (!value(v)) return false;
      o.script = v;
    } else if (a == "--settings") {
      if (!value(v)) return false;
      o.settingsPath = v;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // Must be noted before the default is filled in, since the state and settings choices below
  // depend on it. An empty --data-dir value counts as not given.
  const bool defaultDataDir = o.dataDir.empty();
  if (defaultDataDir) o.dataDir = xdgDir("XDG_DATA_HOME", "/.local/share");
  while (o.dataDir.size() > 1 && o.dataDir.back() == '/') o.dataDir.pop_back();
  // Copied after trailing slashes are stripped (/p// becomes /p), so both paths are spelled alike;
  // stateDirectory in application.cpp compares them as strings.
  o.stateDir = defaultDataDir ? xdgDir("XDG_STATE_HOME", "/.local/state") : o.dataDir;
  if (o.resourceDir.empty()) o.resourceDir = defaultResourceDir();
  if (o.locale.empty()) o.locale = localeFromEnvironment();
  if (o.settingsPath.empty()) {
    // The desktop's configuration folder first, then the data folder as before. A data folder
    // named on the command line is a profile of its own and keeps its own settings.
    const std::string configured = xdgDir("XDG_CONFIG_HOME", "/.config") + "/settings.json";
    // With --data-dir /p this is /p/settings.json even when the desktop's file exists.
    o.settingsPath = defaultDataDir && fileExists(configured) ? configured : o.dataDir + "/settings.json";
  }
  out = o;
  return true;
}

const AppOptions& appOptions() { return current(); }
// Assigns into the same object, so references obtained earlier from appOptions() see the new
// values.
void setAppOptions(const AppOptions& options) { current() = options; }

}  // namespace stage
