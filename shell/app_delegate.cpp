#include "shell/app_delegate.h"

#include "platform/settings.h"
#include "shell/app_name.h"
#include "shell/startup.h"
#include "stage/app_options.h"
#include "stage/data/audio.h"

namespace shell {

bool AppDelegate::applicationDidFinishLaunching() {
  // A headless run talks only to the servers its settings name; a window has the product's.
  const stage::AppOptions& options = stage::appOptions();
  platform::loadAppSettings(options.settingsPath,
                            options.headless ? platform::withoutServers(platform::Settings()) : platform::Settings());
  stage::Application::instance().setWindowTitle(windowTitle(stage::appOptions().locale));
  // A failed host start ends the app through the engine (with its toast shown); launching itself
  // went fine, so the engine runs until then.
  runStartup();
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  // The engine stops its frames; music keeps its state until the app comes back.
}

void AppDelegate::applicationWillEnterForeground() {
  auto& audio = stage::Audio::instance();
  audio.resumeMusic();
  audio.resumeAllEffects();
}

}  // namespace shell
