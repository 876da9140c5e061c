/*
 * Turns the app's needs into named calls on the host, each a fixed class and method sent through
 * CKvlJniHelper. initApp holds the start sequence, which completes once, and runs the steps that
 * addInitAppStep collected before it. The language functions map the host's locale string to a
 * number, which initApp uses for the resource folder and the error text.
 */
#include "platform/zorvane_common.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "stage/application.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "util/app_clock.h"
#include "util/log.h"

// Reads false until initApp has asked for the channel, so code that runs earlier cannot tell the
// channels apart with it.
bool g_IsGoogleApp = false;

namespace zorvane::common {

using namespace platform::host;

namespace {
constexpr const char* kTag = "host";

struct InitState {
  std::mutex mutex;
  bool started = false;
  std::vector<std::function<void()>> steps;
};

// A local static is built on first use, so a step can be added even during static initialisation
// in another source file.
InitState& initState() {
  static InitState s;
  return s;
}

CKvlJniHelper& jni() { return CKvlJniHelper::getInstance(); }

std::string stringOf(const char* cls, const char* method) {
  return jni().callStaticStringMethod(cls, method);
}
}  // namespace

// ---- start ----------------------------------------------------------------------------------

bool initApp() {
  InitState& st = initState();
  if (st.started) return true;

  // Comes before anything is stored: a failed start leaves the counters and started as they were,
  // and a later call tries again.
  if (!jni().callStaticVoidMethod(kMainActivity, method::kInitGame)) {
    // Without its start call the host cannot serve the app; tell the player in the one language
    // the host is sure to have told us, and end in order.
    showToast(getSystemLanguage() == 1 ? kStartErrorZh : kStartErrorEn);
    TLOGE(kTag, "the host's start call is unavailable; the app ends");
    stage::Application::instance().quit();
    return false;
  }

  // Code that runs before the language's own list is set still finds the shared files.
  auto& files = stage::FileUtils::instance();
  files.addSearchPath("PublicRes/");
  files.addSearchPath("PublicRes/pub/");
  // Only language 1 gets the zh folder; traditional Chinese, number 2, takes the en folder like
  // the rest.
  files.addSearchPath(getSystemLanguage() == 1 ? "PublicRes/zh/" : "PublicRes/en/");

  auto& kv = stage::KeyValueStore::instance();
  kv.setInt("user_playTimes", kv.getInt("user_playTimes", 0) + 1);
  // 0 stands for "not stored yet", so later starts keep the first time.
  if (kv.getInt("user_firstPlayTime", 0) == 0)
    kv.setInt("user_firstPlayTime", static_cast<int>(appclock::nowSeconds()));

  g_IsGoogleApp = getAppChannel() == "google";

  std::vector<std::function<void()>> steps;
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    // The steps are copied under the lock and run outside it, so a step may call addInitAppStep
    // without a deadlock. A step added that way is too late for this start.
    steps = st.steps;
  }
  for (auto& step : steps)
    if (step) step();

  // Flushed after the steps, so the values they store are written along with the counters.
  kv.flush();
  // Set last, so isAppInited is still false inside a step. A step must not call initApp, which
  // would begin the whole start again.
  st.started = true;
  return true;
}

bool isAppInited() { return initState().started; }

void addInitAppStep(std::function<void()> step) {
  std::lock_guard<std::mutex> lock(initState().mutex);
  initState().steps.push_back(std::move(step));
}

// Search paths and stored counters are not undone: the next initApp adds the paths again and
// counts another play.
void resetInitApp() {
  InitState& st = initState();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.started = false;
  st.steps.clear();
  g_IsGoogleApp = false;
}

// ---- device and app -------------------------------------------------------------------------

std::string getLocale() { return stringOf(kUserApp, method::kGetLocale); }

namespace {
// The position is the language number, so the order is fixed. The limit of 20 is repeated in the
// two functions below and must change with the table.
constexpr const char* kLanguageCodes[20] = {"en", "zh", "zh-TW", "fr", "it", "de", "es", "nl", "ru", "ko",
                                            "ja", "hu", "pt",    "ar", "nb", "pl", "tr", "uk", "ro", "bg"};
}  // namespace

const char* systemLanguageCode(int language) {
  return language >= 0 && language < 20 ? kLanguageCodes[language] : kLanguageCodes[0];
}

// Takes the language up to the first separator: "pt_BR" gives "pt" and 12. For "zh_HK" the two
// characters at position 3 are "HK", giving 2, while a bare "zh" has no region and gives 1.
int systemLanguageForLocale(const std::string& locale) {
  const std::string lang = locale.substr(0, locale.find_first_of("_-.@"));
  if (lang == "zh") {
    // The region decides the script: zh_TW and zh_HK read traditional characters.
    const std::string region = locale.size() >= 5 ? locale.substr(3, 2) : "";
    return (region == "TW" || region == "HK") ? 2 : 1;
  }
  // Starts at 3 because Chinese is settled above and English is the fallback.
  for (int i = 3; i < 20; ++i)
    if (lang == kLanguageCodes[i]) return i;
  // Norwegian is reported as "no" by some systems.
  if (lang == "no") return 14;
  // Also the result for an empty locale, which is what a host that cannot answer leaves.
  return 0;
}

// Nothing is cached: each call asks the host again.
int getSystemLanguage() { return systemLanguageForLocale(getLocale()); }

std::string getAppChannel() { return stringOf(kUserApp, method::kGetAppChannel); }
std::string getAppVerType() { return stringOf(kUserApp, method::kGetAppVerType); }
std::string getAppPkgName() { return stringOf(kUserApp, method::kGetAppPkgName); }
std::string getVersionName() { return stringOf(kUserApp, method::kGetVersionName); }
std::string getDeviceId() { return stringOf(kUserApp, method::kGetDeviceId); }

// ---- messages and pages ---------------------------------------------------------------------

void showToast(const std::string& text) { jni().callStaticVoidMethod(kMainActivity, method::kShowHint, {text}); }
void showExitGame() { jni().callStaticVoidMethod(kMainActivity, method::kShowExitGame); }
void showFeedback(int flag) { jni().callStaticVoidMethod(kMainActivity, method::kShowFeedback, {flag}); }
void showComment() { jni().callStaticVoidMethod(kMainActivity, method::kShowCommentForResult); }

namespace {
// Uses call with its reached flag because a plain bool result cannot tell "no" from "no answer".
// Only an unreachable host gives true; a host that says no is obeyed.
bool boolOrTrue(const char* cls, const char* name) {
  bool reached = false;
  platform::HostValue v = jni().call(cls, name, {}, &reached);
  return reached ? platform::hostValueToBool(v) : true;
}
}  // namespace

bool isShowFeedback() { return boolOrTrue(kGameActHelper, method::kIsShowFeedback); }
bool isShowShare() { return boolOrTrue(kGameActHelper, method::kIsShowShare); }

void gotoUrl(const std::string& url) { jni().callStaticVoidMethod(kBaseActivityHelper, method::kGotoUrl, {url}); }
void openUrl(const std::string& url) { jni().callStaticVoidMethod(kGameActHelper, method::kOpenUrl, {url}); }
void gotoAppStore() { jni().callStaticVoidMethod(kGameActHelper, method::kGotoAppStore); }
void gotoAppStore(const std::string& target) {
  jni().callStaticVoidMethod(kGameActHelper, method::kGotoAppStore, {target});
}

// ---- analytics ------------------------------------------------------------------------------

void onEvent(const std::string& id) { jni().callStaticVoidMethod(kBaseActivityHelper, method::kOnEvent, {id}); }
// The overloads share one host method and differ only in the number of arguments, so the host sees
// one, two or three.
void onEvent(const std::string& id, const std::string& label) {
  jni().callStaticVoidMethod(kBaseActivityHelper, method::kOnEvent, {id, label});
}
void onEvent(const std::string& id, const std::string& label, int value) {
  jni().callStaticVoidMethod(kBaseActivityHelper, method::kOnEvent, {id, label, value});
}
// For example 3000000000 ms is sent as 2147483647, and a negative duration as 0.
void onEventDuration(const std::string& id, const std::string& label, int64_t milliseconds) {
  // Durations beyond an int are not plausible for a play session; clamp rather than wrap.
  const int ms = milliseconds > INT32_MAX ? INT32_MAX : milliseconds < 0 ? 0 : static_cast<int>(milliseconds);
  jni().callStaticVoidMethod(kBaseActivityHelper, method::kOnEventDuration, {id, label, ms});
}

// ---- online configuration parameters --------------------------------------------------------

std::string getOnlineConfigParams(const std::string& key) {
  // The text is passed on as it came, so a caller wanting a number must parse it and choose its
  // own fallback.
  return jni().callStaticStringMethod(kBaseActivityHelper, method::kGetOnlineConfigParams, {key});
}

}  // namespace zorvane::common
