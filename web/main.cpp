// tessera in a web page: the page's address gives the options, the browser's frame callback
// runs the frames. See web/page/ for the page and platform/web/ for the host.
#include <emscripten.h>

#include "desktop/app_choice.h"
#include "stage/app_options.h"
#include "stage/application.h"
#include "stage/driver/driver.h"

// web/page_library.js: what SDL's browser audio needs of emscripten's library.
extern "C" void tessera_page_library();

int main(int argc, char** argv) {
  tessera_page_library();
  stage::AppOptions options;
  std::string error;
  if (!stage::parseAppOptions(argc, argv, options, error)) return 2;
  static auto app = desktop::chooseApp(options);
  return stage::Application::instance().runInBrowser(*app, options);
}

// The page's driver (Module.driver): one command line, its answer as one line of JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessera_driver(const char* line) {
  static std::string answer;
  bool quit = false;
  answer = stage::Driver::format(stage::Driver::execute(line ? line : "", quit));
  return answer.c_str();
}
