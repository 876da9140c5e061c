// The page's driver (Module.driver in web/page/tessera_page.js): one command line, its answer as
// one line of JSON. A command that waits for work off the main thread (an online pass over
// WebSockets) answers "" at first; the page then asks tessera_driver_settle as its own events
// pass, so the browser's main thread, which moves every socket, never blocks on the wait.
#include <emscripten.h>

#include <optional>
#include <string>

#include "stage/driver/driver.h"

namespace {
std::optional<stage::DriverReply> g_waiting;
std::string g_answer;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tessera_driver(const char* line) {
  if (g_waiting) {
    // One conversation, one command at a time, as over a pipe.
    g_answer = stage::Driver::format(stage::DriverReply::failure("the last command is still waiting"));
    return g_answer.c_str();
  }
  bool quit = false;
  stage::DriverReply reply = stage::Driver::begin(line ? line : "", quit);
  if (stage::Driver::settle(reply)) {
    g_answer = stage::Driver::format(reply);
  } else {
    g_waiting = std::move(reply);
    g_answer.clear();
  }
  return g_answer.c_str();
}

// The answer of the waiting command once it came, "" while it still waits.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessera_driver_settle() {
  if (!g_waiting) {
    g_answer = stage::Driver::format(stage::DriverReply::failure("no command is waiting"));
  } else if (stage::Driver::settle(*g_waiting)) {
    g_answer = stage::Driver::format(*g_waiting);
    g_waiting.reset();
  } else {
    g_answer.clear();
  }
  return g_answer.c_str();
}
