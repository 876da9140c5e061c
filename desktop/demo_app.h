#pragma once
// The engine demo as an app: opens the demo scene.
#include "stage/application.h"

namespace desktop {

class DemoApp : public stage::AppDelegate {
 public:
  bool applicationDidFinishLaunching() override;
};

}  // namespace desktop
