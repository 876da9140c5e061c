#pragma once
// The app's delegate for the engine's application object: the start-up of startup.h when
// launching has finished, and the background and foreground notices (music resumes on coming
// back; the running scene hears of both through CBaseScene).
#include "stage/application.h"

namespace shell {

class AppDelegate : public stage::AppDelegate {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace shell
