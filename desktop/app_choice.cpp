#include "desktop/app_choice.h"

#include "desktop/demo_app.h"

namespace desktop {

std::unique_ptr<stage::AppDelegate> chooseApp(const stage::AppOptions& options) {
  // The app's delegate and its host go here once they exist; --demo keeps opening the demo.
  (void)options;
  return std::make_unique<DemoApp>();
}

}  // namespace desktop
