#pragma once
// Which app the executable runs. This is the one place where the app's own delegate (the start
// menu and its games) and the host (desktop or testing) get picked from the options; until the
// app exists, everything opens the engine demo.
#include <memory>

#include "stage/app_options.h"
#include "stage/application.h"

namespace desktop {

std::unique_ptr<stage::AppDelegate> chooseApp(const stage::AppOptions& options);

}  // namespace desktop
