// tessera: parses the command line and runs the chosen app in a window or headless.
#include <cstdio>

#include "desktop/app_choice.h"
#include "stage/app_options.h"
#include "stage/application.h"
#include "util/version.h"

int main(int argc, char** argv) {
  stage::AppOptions options;
  std::string error;
  if (!stage::parseAppOptions(argc, argv, options, error)) {
    fprintf(stderr, "tessera: %s\n%s", error.c_str(), stage::appOptionsUsage().c_str());
    return 2;
  }
  if (options.showHelp) {
    fputs(stage::appOptionsUsage().c_str(), stdout);
    return 0;
  }
  if (options.showVersion) {
    printf("tessera %s\n", util::version());
    return 0;
  }
  auto app = desktop::chooseApp(options);
  return stage::Application::instance().run(*app, options);
}
