#include "stage/application.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "stage/data/audio.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "stage/label.h"
#include "stage/window_view.h"
#include "util/app_clock.h"
#include "util/log.h"
#include "util/pub_random.h"

namespace stage {

namespace {
// Process start, as near as a library can see it (static initialisation, before main).
const auto g_processStart = std::chrono::steady_clock::now();
std::unique_ptr<WindowView> g_window;
double g_nextFrameTick = 0;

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
  if (!FileUtils::createDirectory(options.dataDir)) {
    TLOGE("stage", "cannot create the data directory %s", options.dataDir.c_str());
    return false;
  }
  files.setWritableDir(options.dataDir);
  files.setResourceRoot(options.resourceDir);
  tlog::setFile((files.writableDir() + "tessera.log").c_str());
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
  if (!options.headless) {
    // Open the window first: without a display there is nothing else to do.
    std::string why;
    g_window = WindowView::open(title_, why);
    if (!g_window) {
      if (why == "no display")
        fprintf(stderr, "tessera: no display to open a window on; run headless instead: "
                        "./run --headless --script FILE\n");
      else
        fprintf(stderr, "tessera: cannot open a window (%s); run headless instead: "
                        "./run --headless --script FILE\n", why.c_str());
      return 2;
    }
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
  g_window.reset();
  Audio::instance().shutdown();
  KeyValueStore::instance().flush();
  return status;
}

void Application::showFrame(bool force) {
  Director& d = Director::instance();
  bool drew = d.drawIfNeeded();
  if (g_window && (drew || force)) g_window->present(d.canvas().frameSurface());
  if (drew && firstFrameMs_ == 0) {
    firstFrameMs_ = millisSinceStart();
    // The wall time lets a script that noted when it started the process work out the whole
    // start-up, loading included.
    TLOGD("stage", "first frame after %.1f ms (at %lld ms since 1970)", firstFrameMs_,
          (long long)appclock::nowMillis());
    if (g_window) startAudioDevice();
  }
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
  if (!g_window) {
    stepHeadlessFrame();
    return;
  }
  WindowView::Events ev{[this] { quit(); }, [this] { enterBackground(); },
                        [this] { enterForeground(); }};
  bool expose = false;
  // Wait for the frame's turn while handling events.
  for (;;) {
    double now = double(appclock::tickMillis());
    if (g_nextFrameTick == 0) g_nextFrameTick = now;
    double due = std::ceil(g_nextFrameTick);
    expose |= g_window->pump(due > now ? int(due - now) : 0, ev);
    if (double(appclock::tickMillis()) >= due) break;
  }
  g_nextFrameTick += kFrameMillis;
  Director::instance().frame(float(kFrameMillis / 1000.0));
  showFrame(expose);
}

int Application::runHeadless() {
  // Nothing to drive: show the first frame and stop.
  showFrame(false);
  return 0;
}

int Application::runScript() {
  showFrame(true);
  if (appOptions().script == "-") return Driver::run(std::cin, std::cout);
  std::ifstream in(appOptions().script);
  if (!in) {
    fprintf(stderr, "tessera: cannot read the script %s\n", appOptions().script.c_str());
    return 1;
  }
  return Driver::run(in, std::cout);
}

int Application::runWindow() {
  WindowView::Events ev{[this] { quit(); }, [this] { enterBackground(); },
                        [this] { enterForeground(); }};
  const double frameMs = kFrameMillis;
  int64_t last = appclock::tickMillis();
  double next = double(last);
  showFrame(true);
  while (!quit_) {
    // Sleep in the event wait until the frame is due (whole milliseconds, rounded up, so the
    // loop never spins on a fraction of a millisecond).
    int64_t now = appclock::tickMillis();
    int64_t due = int64_t(std::ceil(next));
    bool expose = g_window->pump(due > now ? int(due - now) : 0, ev);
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

}  // namespace stage
