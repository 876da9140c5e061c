#pragma once
// The application object and its delegate: the app's code starts in
// applicationDidFinishLaunching (where it sets up and runs its first scene), and hears when it
// goes to the background and comes back. The Application owns the loop: a window at 60 frames a
// second that skips drawing when nothing changed, or the headless driver with simulated time.
#include <functional>
#include <string>

#include "stage/app_options.h"

namespace stage {

class AppDelegate {
 public:
  virtual ~AppDelegate() = default;
  // false stops the app (exit status 1).
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}
};

class Application {
 public:
  static Application& instance();

  // Sets up files, the key-value store, the clock and fonts from the options, calls the
  // delegate and runs the loop until quit. Returns the process exit status.
  int run(AppDelegate& delegate, const AppOptions& options);
#ifdef __EMSCRIPTEN__
  // In a web page: sets up as run does, shows the canvas and hands the frames to the page's
  // loop (stage/browser_loop.h); returns at once. Headless (the page's driver mode), time is
  // simulated and frames run only when the driver asks for them, shown on the canvas as they
  // are drawn.
  int runInBrowser(AppDelegate& delegate, const AppOptions& options);
  // One turn of the page's loop; answers how long (seconds) the app may stay quiet.
  // woken: the loop's timer ran it, the sleep asked for is over.
  double stepBrowserFrame(bool woken);
#endif
  void quit();
  bool quitting() const { return quit_; }
  bool headless() const { return headless_; }

  // Background / foreground: the delegate first, then the running scene.
  void enterBackground();
  void enterForeground();

  // One headless frame: the clock moves on 1/60 s, the director runs the frame and draws when
  // something changed (the driver calls this).
  void stepHeadlessFrame();
  // One frame for the driver: headless as above; in a window, events are handled, the frame
  // waits for its turn (60 a second) and is shown.
  void stepFrame();
  static constexpr double kFrameMillis = 1000.0 / 60.0;

  // The window's title (the desktop host reads it from the settings).
  void setWindowTitle(const std::string& title);

  // Milliseconds from process start to the first frame shown (0 until then).
  double firstFrameMillis() const { return firstFrameMs_; }

 private:
  int runWindow();
  int runHeadless();
  int runScript();
  void addWindowCommands();
  bool setUp(const AppOptions& options);
  // Returns whether the canvas was drawn (anything had changed).
  bool showFrame(bool force);
  void startAudioDevice();
  std::string title_ = "Tessera";
  AppDelegate* delegate_ = nullptr;
  bool quit_ = false;
  bool headless_ = false;
  bool inBackground_ = false;
  double firstFrameMs_ = 0;
};

}  // namespace stage
