// tessera in a web page: the page's address gives the options, the browser's frame callback
// runs the frames. See web/page/ for the page and platform/web/ for the host.
#include <emscripten.h>

#include "desktop/app_choice.h"
#include "stage/app_options.h"
#include "stage/application.h"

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

