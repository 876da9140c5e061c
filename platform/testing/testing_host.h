#pragma once
// The testing host: answers every host method of the app from a script and records every call
// the app makes (reachable or not), so a test sees exactly what the app asked of the host.
//
// Default answers: the start call succeeds; the app facts come from the settings (package,
// version, channel, version type) and the locale given at install; videos are shown and ready
// and are reported watched (0); shares use the app route (mode 1) and succeed; sharing and
// feedback are allowed; banner offsets are 0; online parameters are empty. HTTP requests are
// real, through the desktop's libcurl transport (tests point them at servers of their own).
//
// Script ("answer KIND VALUE", the driver's `answer` command and setAnswer):
//   video CODE        the next videos end with CODE (0 watched; anything else not)
//   share STATE       shares end with STATE: 1 success, 2 failed, 3 cancelled, 0 no answer at all
//   missing METHOD    METHOD cannot be reached (any class, the HTTP transport's methods
//                     such as "connect" included); "present METHOD" undoes it
//   param KEY VALUE   the online parameter KEY ("answer param interadtimes 3")
//   METHOD VALUE      what METHOD answers ("answer isVideoReadyStatic 0",
//                     "answer getAppChannelStatic google", "answer getShareMode 2")
// Answers of videos and shares reach the app through the native entry points on the main
// thread at the next frame, as a phone host's would.
#include <string>
#include <vector>

#include "platform/kvl_jni_helper.h"

namespace platform {

struct RecordedHostCall {
  std::string cls;
  std::string method;
  HostArgs args;
};

class TestingHost {
 public:
  static TestingHost& instance();

  // Registers every operation (replacing any other host's) and starts recording. locale is what
  // the host reports as its locale string ("en_US" when empty). Also reads answers given before
  // the app starts from the environment variable TESSERA_HOST_ANSWERS (answers separated by ';'
  // or new lines), since the start-up asks the host before any driver command runs.
  void install(const std::string& locale = "");
  // Removes the operations and stops recording.
  void uninstall();
  bool installed() const { return installed_; }

  // One answer line ("video 0", "missing initGame"); false with *error for a line it cannot use.
  bool setAnswer(const std::string& line, std::string* error = nullptr);
  // Back to the default answers.
  void resetAnswers();

  // The calls since the last take (takeCalls) and all of them since install (allCalls).
  std::vector<RecordedHostCall> takeCalls();
  std::vector<RecordedHostCall> allCalls() const;
  // The calls as the driver's JSON list: [{"class":"…","method":"…","args":[…]},…].
  static std::string callsToJson(const std::vector<RecordedHostCall>& calls);
  // The last text the app showed as a toast ("" when none).
  std::string lastToast() const;

  // Adds the driver commands `host` and `answer`.
  void registerDriverCommands();

  struct State;

 private:
  TestingHost();
  bool installed_ = false;
};

// Installs the testing host for the driver: the operations and the two driver commands.
void installTestingHost(const std::string& locale = "");

}  // namespace platform
