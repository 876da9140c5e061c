#include "stage/application.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <thread>

#include "stage/data/audio.h"
#include "stage/data/data_dir.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/browser_loop.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "stage/driver/waiting_input.h"
#include "stage/label.h"
#include "stage/second_start.h"
#include "stage/window_view.h"
#include "util/app_clock.h"
#include "util/log.h"
#include "util/pub_random.h"

namespace stage {

namespace {
// Process start, as near as a library can see it (static initialisation, before main).
const auto g_processStart = std::chrono::steady_clock::now();
// Never destroyed at exit: closing a window over a broken display connection waits for ever.
std::unique_ptr<WindowView>& g_window = *new std::unique_ptr<WindowView>();
double g_nextFrameTick = 0;

// Why a window run stopped before its end.
volatile std::sig_atomic_t g_stopSignal = 0;  // SIGTERM or SIGINT received
bool g_windowQuit = false;                    // the window system asked to quit
bool g_windowClosed = false;                  // ... after the window's close button

void onStopSignal(int signal) { g_stopSignal = signal; }

// SDL turns these signals into a quit event, which nobody hears while a script waits for its
// next line; our own handlers (installed after SDL's) make them end the run wherever it is.
// No SA_RESTART: a wait for input is woken by the signal.
void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// Handles the window's events (waiting at most timeoutMs for the first); a stop signal counts as
// a quit. Returns whether the window must be shown again.
bool pumpWindow(Application& app, int timeoutMs) {
  WindowView::Events ev{[&app] {
                          g_windowQuit = true;
                          app.quit();
                        },
                        [] { g_windowClosed = true; },
                        [&app] { app.enterBackground(); }, [&app] { app.enterForeground(); }};
  const bool expose = g_window->pump(timeoutMs, ev);
  if (g_stopSignal != 0) app.quit();
  return expose;
}

// What ended a window run from outside the app, for the message; null when the app ended it.
const char* stopReason() {
  if (g_stopSignal == SIGTERM) return "stopped by SIGTERM";
  if (g_stopSignal != 0) return "stopped by SIGINT";
  if (g_windowQuit) return g_windowClosed ? "the window was closed" : "the window system asked to quit";
  return nullptr;
}

// When the X display goes away, Xlib reports it to its I/O error handler and ends the process; the
// default handler does so without a word the player (or a script's caller) can act on. Ours
// says what happened and ends with a status of its own. Found at run time, as the windowing
// library loaded Xlib (or not, on Wayland): no link-time tie to X.
bool g_scriptRun = false;
int onDisplayLost(void*) {
  fprintf(stderr, "tessera: the display went away%s\n", g_scriptRun ? " before the script ended" : "");
  exit(g_scriptRun ? 3 : 1);
}
void reportLostDisplay() {
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"))) set(onDisplayLost);
}

// The folder of the log and the window's place, made private to the player on first use. The
// window's place was kept in the data folder before: it is moved over once.
std::string stateDirectory(const AppOptions& options) {
  const std::string& dir = options.stateDir.empty() ? options.dataDir : options.stateDir;
  static std::string made;
  if (made == dir) return dir;
  made = dir;
  createPrivateDirectory(dir);
  if (dir != options.dataDir) {
    const std::string old = options.dataDir + "/window.txt", now = dir + "/window.txt";
    if (access(old.c_str(), F_OK) == 0 && access(now.c_str(), F_OK) != 0) rename(old.c_str(), now.c_str());
  }
  return dir;
}

double millisSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_processStart)
      .count();
}
}  // namespace

Application& Application::instance() {
  static Application* a = new Application();
  return *a;
}

void Application::quit() { quit_ = true; }

void Application::setWindowTitle(const std::string& title) {
  title_ = title;
  if (g_window) g_window->setTitle(title);
}

bool Application::setUp(const AppOptions& options) {
  setAppOptions(options);
  headless_ = options.headless;
  FileUtils& files = FileUtils::instance();
  if (!createPrivateDirectory(options.dataDir)) {
    TLOGE("stage", "cannot create the data directory %s", options.dataDir.c_str());
    return false;
  }
  files.setWritableDir(options.dataDir);
  files.setResourceRoot(options.resourceDir);
  tlog::setFile((stateDirectory(options) + "/tessera.log").c_str());
  if (!KeyValueStore::instance().open(files.writableDir() + "kvstore.db"))
    TLOGE("stage", "the key-value store cannot be opened in %s", options.dataDir.c_str());
  if (headless_)
    appclock::enableSimulated(options.startTime ? *options.startTime : int64_t(time(nullptr)));
  if (options.seed) PUB_SRand(uint32_t(*options.seed));
  Label::setSystemFontLocale(options.locale);
  // Opening a sound device can take a tenth of a second: a window starts silent and opens it
  // once its first frame is on screen (startAudioDevice).
  Audio::instance().start(true);
  return true;
}

int Application::run(AppDelegate& delegate, const AppOptions& options) {
  delegate_ = &delegate;
  quit_ = false;
  // Before anything opens a file there (the window's place, the log, the store): a second app
  // on the same directory would overwrite what this one saves. The lock stays taken until the
  // process ends.
  static DataDirLock dataDirLock;
  if (createPrivateDirectory(options.dataDir) &&
      dataDirLock.acquire(options.dataDir) == DataDirLock::Result::HeldByAnother) {
    refuseSecondStart(options.locale, dataDirLock.holder(), options.dataDir, !options.headless);
    return kSecondStartStatus;
  }
  if (!options.headless) {
    // Open the window first: without a display there is nothing else to do.
    std::string why;
    const std::vector<std::string> icons = {
        options.resourceDir + "/appicon/pub/tessera-64.png",                 // a build tree
        options.resourceDir + "/../icons/hicolor/64x64/apps/tessera.png"};   // an installation
    g_window = WindowView::open(title_, stateDirectory(options) + "/window.txt", icons, why);
    if (!g_window) {
      if (why == "no display")
        fprintf(stderr, "tessera: no display to open a window on; run headless instead: "
                        "./run --headless --script FILE\n");
      else
        fprintf(stderr, "tessera: cannot open a window (%s); run headless instead: "
                        "./run --headless --script FILE\n", why.c_str());
      return 2;
    }
    g_stopSignal = 0;
    g_windowQuit = false;
    g_windowClosed = false;
    g_scriptRun = !options.script.empty();
    catchStopSignals();
    reportLostDisplay();
    addWindowCommands();
  }
  if (!setUp(options)) return 1;
  if (!delegate.applicationDidFinishLaunching()) {
    TLOGE("stage", "the app did not start");
    return 1;
  }
  int status = 0;
  if (!options.script.empty())
    status = runScript();
  else if (headless_)
    status = runHeadless();
  else
    status = runWindow();
  // A script that a window's close, a stop signal or the window system cut short has failed;
  // a player closing the window has simply finished.
  if (const char* why = g_window ? stopReason() : nullptr) {
    if (!options.script.empty()) {
      fprintf(stderr, "tessera: %s before the script ended\n", why);
      status = 3;
    } else if (!g_windowClosed) {
      fprintf(stderr, "tessera: %s\n", why);
    }
  }
  g_window.reset();
  Audio::instance().shutdown();
  KeyValueStore::instance().flush();
  // The rest of SDL too, so nothing it opened is left open at exit.
  SDL_Quit();
  return status;
}

bool Application::showFrame(bool force) {
  Director& d = Director::instance();
  bool drew = d.drawIfNeeded();
  if (g_window) {
    // Only what was drawn goes to the window, unless the window lost its picture (exposed).
    std::vector<PixelRect> changed = d.takeCanvasChanges();
    if (force)
      g_window->present(d.canvas().frameSurface());
    else
      g_window->present(d.canvas().frameSurface(), changed);
  }
  if (drew && firstFrameMs_ == 0) {
    firstFrameMs_ = millisSinceStart();
    // The wall time lets a script that noted when it started the process work out the whole
    // start-up, loading included.
    TLOGD("stage", "first frame after %.1f ms (at %lld ms since 1970)", firstFrameMs_,
          (long long)appclock::nowMillis());
    if (g_window && !headless_) startAudioDevice();
  }
  return drew;
}

void Application::startAudioDevice() {
  // What the app asked for while silent carries over: the track and whether it was paused.
  Audio& audio = Audio::instance();
  std::string track = audio.currentMusic();
  bool paused = audio.isMusicPaused();
  audio.start(false);
  if (!track.empty()) {
    audio.playMusic(track, true);
    if (paused) audio.pauseMusic();
  }
}

void Application::enterBackground() {
  if (inBackground_) return;
  inBackground_ = true;
  if (delegate_) delegate_->applicationDidEnterBackground();
  Director::instance().enterBackground();
}

void Application::enterForeground() {
  if (!inBackground_) return;
  inBackground_ = false;
  if (delegate_) delegate_->applicationWillEnterForeground();
  Director::instance().enterForeground();
}

void Application::stepHeadlessFrame() {
  // Whole milliseconds (16 or 17) that add up exactly: after n frames the clock has moved
  // n * 1000 / 60 ms, so 150 frames are 2500 ms and not 2499.99.
  static int64_t frames = 0;
  ++frames;
  appclock::advanceMillis(double(frames * 1000 / 60 - (frames - 1) * 1000 / 60));
  Director::instance().frame(float(kFrameMillis / 1000.0));
  showFrame(false);
}

void Application::stepFrame() {
  if (!g_window || headless_) {
    stepHeadlessFrame();
    return;
  }
  bool expose = false;
  // Wait for the frame's turn while handling events.
  for (;;) {
    double now = double(appclock::tickMillis());
    if (g_nextFrameTick == 0) g_nextFrameTick = now;
    double due = std::ceil(g_nextFrameTick);
    expose |= pumpWindow(*this, due > now ? int(due - now) : 0);
    if (quit_) return;
    if (double(appclock::tickMillis()) >= due) break;
  }
  g_nextFrameTick += kFrameMillis;
  Director::instance().frame(float(kFrameMillis / 1000.0));
  showFrame(expose);
}

// Driver commands that only a window has: resize it or switch full screen as a player would,
// and read back its size and where the design sits in it.
void Application::addWindowCommands() {
  auto settle = [this] {
    // The window system answers a resize with events of its own; a short while takes them in.
    for (int i = 0; i < 15; ++i) pumpWindow(*this, 10);
    if (g_window) g_window->present(Director::instance().canvas().frameSurface());
    for (int i = 0; i < 5; ++i) pumpWindow(*this, 10);
  };
  Driver::addCommand("window", [settle](const std::vector<std::string>& args, const std::string&) {
    int w = 0, h = 0;
    if (args.size() != 2 || (w = std::atoi(args[0].c_str())) <= 0 || (h = std::atoi(args[1].c_str())) <= 0)
      return DriverReply::failure("window WIDTH HEIGHT");
    g_window->requestSize(w, h);
    settle();
    return DriverReply::success(g_window->describe());
  });
  Driver::addCommand("fullscreen", [settle](const std::vector<std::string>&, const std::string&) {
    g_window->toggleFullscreen();
    settle();
    return DriverReply::success(g_window->describe());
  });
  Driver::addCommand("windowinfo", [](const std::vector<std::string>&, const std::string&) {
    return DriverReply::success(g_window->describe());
  });
}

int Application::runHeadless() {
  // Nothing to drive: show the first frame and stop.
  showFrame(false);
  return 0;
}

int Application::runScript() {
  showFrame(true);
  if (appOptions().script == "-" && g_window) {
    // While the script's next line is awaited the window stays alive: its events are handled
    // (a close, a stop request or a lost display ends the run) and it repaints when uncovered.
    WaitingInput input(
        STDIN_FILENO,
        [this] {
          if (pumpWindow(*this, 0) && !quit_) g_window->present(Director::instance().canvas().frameSurface());
        },
        [this] { return quit_; });
    std::istream in(&input);
    return Driver::run(in, std::cout);
  }
  if (appOptions().script == "-") return Driver::run(std::cin, std::cout);
  std::ifstream in(appOptions().script);
  if (!in) {
    fprintf(stderr, "tessera: cannot read the script %s\n", appOptions().script.c_str());
    return 1;
  }
  return Driver::run(in, std::cout);
}

int Application::runWindow() {
  const double frameMs = kFrameMillis;
  int64_t last = appclock::tickMillis();
  double next = double(last);
  showFrame(true);
  while (!quit_) {
    // Sleep in the event wait until the frame is due (whole milliseconds, rounded up, so the
    // loop never spins on a fraction of a millisecond).
    int64_t now = appclock::tickMillis();
    int64_t due = int64_t(std::ceil(next));
    bool expose = pumpWindow(*this, due > now ? int(due - now) : 0);
    if (quit_) break;
    now = appclock::tickMillis();
    if (now < due) {
      if (expose) showFrame(true);
      continue;
    }
    // A long stall (the machine slept, a debugger) counts as one frame, not a burst of them.
    float dt = std::min(0.25f, float(now - last) / 1000.f);
    last = now;
    next += frameMs;
    if (next < double(now) - 100) next = double(now) + frameMs;
    Director::instance().frame(dt);
    showFrame(expose);
  }
  return 0;
}

#ifdef __EMSCRIPTEN__
namespace {
double browserFrame(bool woken) { return Application::instance().stepBrowserFrame(woken) * 1000; }
// The time the loop was told it may sleep, so that a frame after a sleep steps the whole of it.
double g_plannedQuiet = 0;
// After a frame whose updates and timers changed nothing on screen, per-frame updates are run
// this often only: they look for something (a video's reward, an answer from a worker) or count
// time, and a display frame for each costs the page more than all they do.
constexpr double kPollSeconds = 0.1;
}  // namespace

double Application::stepBrowserFrame(bool woken) {
  // Driver mode: the frames are the driver's alone, as in a headless run.
  if (headless_) return std::numeric_limits<double>::infinity();
  // A frame of the app when one is due (a display faster than 60 a second gets frames at 60;
  // the loop's timer fires when the sleep the app asked for is over), after the events.
  const bool expose = pumpWindow(*this, 0);
  const int64_t now = appclock::tickMillis();
  if (g_nextFrameTick == 0) g_nextFrameTick = double(now);
  if (!woken && double(now) + 1 < g_nextFrameTick) {
    if (expose) showFrame(true);
    return 0;
  }
  static int64_t last = now;
  // A long stall (a busy machine, a debugger) counts as one short frame; a sleep the app asked
  // for is stepped whole, so its timers come due.
  const float longest = float(std::min(60.0, 0.25 + g_plannedQuiet));
  const float dt = std::min(longest, float(now - last) / 1000.f);
  last = now;
  g_nextFrameTick += kFrameMillis;
  if (g_nextFrameTick < double(now) - 100) g_nextFrameTick = double(now) + kFrameMillis;
  Director& director = Director::instance();
  director.frame(dt);
  showFrame(expose);
  const Audio& audio = Audio::instance();
  soundBrowserAudio(audio.isMusicPlaying() || audio.activeEffectCount() > 0);
  g_plannedQuiet = director.quietSeconds(nullptr, director.timersDamaged() ? 0 : kPollSeconds);
  return g_plannedQuiet;
}

int Application::runInBrowser(AppDelegate& delegate, const AppOptions& options) {
  delegate_ = &delegate;
  quit_ = false;
  std::string why;
  g_window = WindowView::open(title_, "", {}, why);
  if (!g_window) {
    fprintf(stderr, "tessera: no canvas to draw on (%s)\n", why.c_str());
    return 2;
  }
  if (!setUp(options)) return 1;
  if (!delegate.applicationDidFinishLaunching()) return 1;
  showFrame(true);
  Director::instance().setWakeHook(wakeBrowserLoop);
  startBrowserLoop(browserFrame);
  return 0;
}
#endif

}  // namespace stage
