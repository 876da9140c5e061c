#include "desktop/app_choice.h"

#include "desktop/demo_app.h"
#include "games/arithmetic/arithmetic_game.h"
#include "games/blocks/blocks_game.h"
#include "games/hex/hex_game.h"
#include "games/plusone/plusone_game.h"
#include "games/starlink/starlink_game.h"
#include "games/sudoku/sudoku_game.h"
#include "net/swl_socket.h"
#include "platform/desktop/curl_http_transport.h"
#include "platform/desktop/desktop_host.h"
#include "platform/testing/testing_host.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_host.h"
#endif
#include "shell/app_delegate.h"
#include "shell/start_scene.h"

namespace desktop {
namespace {

// The app as the player gets it: a host first (the start-up asks it at once), then the shell's
// start-up, which opens the start menu. Headless runs get the testing host, which the driver's
// `host` and `answer` commands script; a window gets the desktop host.
class TesseraApp : public stage::AppDelegate {
 public:
  explicit TesseraApp(const stage::AppOptions& options) : options_(options) {}
  // The app has stopped: the workers are joined at exit, and none of them may wait on a server
  // for that (the ones inside an HTTP transfer or a TCP exchange are let go at once).
  ~TesseraApp() override {
    platform::desktop::abortCurlHttpTransfers();
    SWL_AbortAll();
  }

  bool applicationDidFinishLaunching() override {
    if (options_.headless) {
      platform::installTestingHost(options_.locale);
    } else {
#ifdef __EMSCRIPTEN__
      platform::installWebHost(options_.locale);
#else
      platform::DesktopHostOptions host;
      host.locale = options_.locale;
      platform::installDesktopHost(host);
#endif
    }
    return shell_.applicationDidFinishLaunching();
  }
  void applicationDidEnterBackground() override { shell_.applicationDidEnterBackground(); }
  void applicationWillEnterForeground() override { shell_.applicationWillEnterForeground(); }

 private:
  stage::AppOptions options_;
  shell::AppDelegate shell_;
};

}  // namespace

std::unique_ptr<stage::AppDelegate> chooseApp(const stage::AppOptions& options) {
  if (options.demo) return std::make_unique<DemoApp>();
  // Every game registers its screens and start-up steps with the shell before the app starts.
  shudu::RegisterSudoku();
  pjlbx::RegisterHex();
  susuan::RegisterArithmetic();
  freeblock::RegisterBlocks();
  plusone::RegisterPlusOne();
  starlink::RegisterStarLink();
  shell::installStartMenu();
  return std::make_unique<TesseraApp>(options);
}

}  // namespace desktop
