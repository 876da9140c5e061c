/*
 * Answers the app's host calls from a table of methods and keeps a record of them. install puts
 * one handler per table row into CKvlJniHelper; when the app calls, the handler first runs act for
 * the side effects and then returns the scripted answer, or the default when there is none. The
 * call observer appends calls to two lists, one of which takeCalls empties. Answers and records
 * share one State behind one mutex, while the missing and present answers work by changing the
 * registrations themselves. Results of videos, shares and rating visits are handed to the
 * Director, to run on the main thread later.
 */
#include "platform/testing/testing_host.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/desktop/curl_http_transport.h"
#include "platform/host_classes.h"
#include "platform/host_json.h"
#include "platform/native_entry.h"
#include "platform/settings.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "util/log.h"
#include "util/pub_string.h"
#include "util/locale_name.h"

namespace platform {

using namespace host;

namespace {
constexpr const char* kTag = "testing-host";

// Tells setAnswer how to parse a scripted value. Void methods have no value to script, so an
// answer for one is refused.
enum class Kind { Void, Int, Bool, String };

// The registered handlers keep references to these rows, so a row must live as long as its
// registration.
struct MethodInfo {
  const char* cls;
  const char* method;
  Kind kind;
};

// Every method this host answers itself. The HTTP transport's methods are the desktop's real
// ones (registered beside these), so HTTP tests talk to servers of their own.
const MethodInfo kMethods[] = {
    {kBaseActivityHelper, method::kOnEvent, Kind::Void},
    {kBaseActivityHelper, method::kOnEventDuration, Kind::Void},
    {kBaseActivityHelper, method::kGetOnlineConfigParams, Kind::String},
    {kBaseActivityHelper, method::kGotoUrl, Kind::Void},
    {kUserApp, method::kGetAppPkgName, Kind::String},
    {kUserApp, method::kGetVersionName, Kind::String},
    {kUserApp, method::kGetAppChannel, Kind::String},
    {kUserApp, method::kGetAppVerType, Kind::String},
    {kUserApp, method::kGetDeviceId, Kind::String},
    {kUserApp, method::kGetLocale, Kind::String},
    {kAdsManager, method::kShowBanner, Kind::Void},
    {kAdsManager, method::kHideBanner, Kind::Void},
    {kAdsManager, method::kShowInterstitial, Kind::Void},
    {kAdsManager, method::kShowVideo, Kind::Void},
    {kAdsManager, method::kIsVideoReady, Kind::Bool},
    {kAdsManager, method::kIsShowVideo, Kind::Bool},
    {kAdsManager, method::kGetBannerOffset, Kind::Int},
    {kGameActHelper, method::kGetShareMode, Kind::Int},
    {kGameActHelper, method::kShareApp, Kind::Void},
    {kGameActHelper, method::kShareAppBySys, Kind::Void},
    {kGameActHelper, method::kShareImageBySys, Kind::Void},
    {kGameActHelper, method::kIsShowShare, Kind::Bool},
    {kGameActHelper, method::kIsShowFeedback, Kind::Bool},
    {kGameActHelper, method::kOpenUrl, Kind::Void},
    {kGameActHelper, method::kGotoAppStore, Kind::Void},
    {kGameActHelper, method::kGetAppLocal, Kind::Int},
    {kShareKit, method::kShowShareMenu, Kind::Void},
    {kShareKit, method::kShareToPlatform, Kind::Void},
    {kMainActivity, method::kInitGame, Kind::Void},
    {kMainActivity, method::kShowHint, Kind::Void},
    {kMainActivity, method::kShowCommentForResult, Kind::Void},
    {kMainActivity, method::kShowFeedback, Kind::Void},
    {kMainActivity, method::kShowExitGame, Kind::Void},
};

// Looks at the method name alone and takes the first match. Overrides are keyed by that name too,
// so two classes with a method of the same name would share one scripted answer.
const MethodInfo* findMethod(const std::string& name) {
  for (const auto& m : kMethods)
    if (name == m.method) return &m;
  return nullptr;
}

// The result says whether the text was understood, not what it meant: "0" sets out to false and
// returns true. Text that is not understood leaves out untouched.
bool parseBool(const std::string& text, bool& out) {
  if (text == "1" || text == "true") return out = true, true;
  if (text == "0" || text == "false") return out = false, true;
  return false;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  // Blank text has no first character to keep, and the subtraction below needs both positions to
  // be real.
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  // Both ends are included: for " ab " b is 1 and e is 2, which gives a length of 2.
  return s.substr(b, e - b + 1);
}

// An argument the caller left out reads as "", so handlers need not check the count first.
std::string arg(const HostArgs& args, size_t i) {
  return i < args.size() ? hostValueToString(args[i]) : std::string();
}
}  // namespace

// The mutex guards every field here. It is not recursive, so a function holding it must not call
// another one that locks it.
struct TestingHost::State {
  mutable std::mutex mutex;
  std::string locale = "en_US";
  // Calls not yet handed out by takeCalls; the list below keeps the same calls until the next
  // install.
  std::vector<RecordedHostCall> pending;
  std::vector<RecordedHostCall> all;
  int videoCode = 0;
  // 0 means that a share gets no answer at all, which leaves the app waiting.
  int shareState = 1;
  // 1: the player goes to the store's rating page when asked, and the host reports the visit.
  int commentVisit = 0;
  std::set<std::string> missing;
  std::map<std::string, std::string> params;
  // Scripted answers by method name, already converted to the type the method returns. They win
  // over the defaults.
  std::map<std::string, HostValue> overrides;
  std::string lastToast;
};

namespace {
TestingHost::State& state() {
  // Built on first use and kept until the process ends, so handlers and the observer can reach it
  // at any time.
  static TestingHost::State s;
  return s;
}

// The answer of a method without a scripted one.
HostValue defaultAnswer(const MethodInfo& m, const HostArgs& args) {
  auto& st = state();
  const std::string name = m.method;
  const Settings& s = settings();
  if (name == method::kGetOnlineConfigParams) {
    std::lock_guard<std::mutex> lock(st.mutex);
    auto it = st.params.find(arg(args, 0));
    // A key that was never scripted reads as "", the same as one scripted without text.
    return it == st.params.end() ? std::string() : it->second;
  }
  if (name == method::kGetAppPkgName) return s.packageName;
  if (name == method::kGetVersionName) return s.versionName;
  if (name == method::kGetAppChannel) return s.channel;
  if (name == method::kGetAppVerType) return s.versionType;
  if (name == method::kGetDeviceId) return std::string("testing-device");
  if (name == method::kGetLocale) {
    std::lock_guard<std::mutex> lock(st.mutex);
    return st.locale;
  }
  if (name == method::kIsVideoReady || name == method::kIsShowVideo || name == method::kIsShowShare ||
      name == method::kIsShowFeedback)
    return true;
  if (name == method::kGetShareMode) return 1;
  if (name == method::kGetBannerOffset) return 0;
  if (name == method::kGetAppLocal) {
    std::lock_guard<std::mutex> lock(st.mutex);
    // A prefix test: "zh_CN" and "zh_TW" give 1, "en_US" gives 0.
    return st.locale.rfind("zh", 0) == 0 ? 1 : 0;
  }
  // Only the Void rows get this far, since each Int, Bool and String row has its answer above.
  return HostValue{};
}

// What the host does besides answering: toasts remembered, videos and shares answered later.
void act(const MethodInfo& m, const HostArgs& args) {
  auto& st = state();
  const std::string name = m.method;
  if (name == method::kShowHint) {
    // Also in the log, so a run that ends before anyone can ask (a failed start) still shows it.
    TLOGI(kTag, "toast: %s", arg(args, 0).c_str());
    std::lock_guard<std::mutex> lock(st.mutex);
    st.lastToast = arg(args, 0);
  } else if (name == method::kShowVideo) {
    // The code is copied when the video is requested, so a "video" line that arrives before the
    // queued answer runs affects only later videos.
    int code;
    {
      std::lock_guard<std::mutex> lock(st.mutex);
      code = st.videoCode;
    }
    stage::Director::instance().runOnMainThread([code] { nativeAfterVideo(code); });
  } else if (name == method::kShowCommentForResult) {
    bool visit;
    {
      std::lock_guard<std::mutex> lock(st.mutex);
      visit = st.commentVisit == 1;
    }
    // With the default of 0 the rating page is requested and recorded, but no visit is reported
    // back.
    if (visit) stage::Director::instance().runOnMainThread([] { nativeAfterComment(); });
  } else if (name == method::kShareApp || name == method::kShareAppBySys || name == method::kShowShareMenu ||
             name == method::kShareToPlatform) {
    int shareState;
    {
      std::lock_guard<std::mutex> lock(st.mutex);
      shareState = st.shareState;
    }
    if (shareState != 0)
      stage::Director::instance().runOnMainThread([shareState] { nativeShareResult(0, shareState); });
  }
}

// The side effects come first and do not depend on the scripted answer: an override changes what
// the caller gets back, not whether a video or share result follows.
HostValue answer(const MethodInfo& m, const HostArgs& args) {
  act(m, args);
  {
    auto& st = state();
    // The lock must end with this block, because defaultAnswer takes the same mutex for parameters
    // and the locale and would deadlock.
    std::lock_guard<std::mutex> lock(st.mutex);
    // The arguments play no part here, so an override of the online parameter method hides all the
    // "param" entries.
    auto it = st.overrides.find(m.method);
    if (it != st.overrides.end()) return it->second;
  }
  return defaultAnswer(m, args);
}

// The handler captures m by reference. That holds for rows of kMethods, which live for the whole
// run; a local MethodInfo would leave the handler with a dangling reference.
void registerOne(const MethodInfo& m) {
  CKvlJniHelper::getInstance().registerMethod(m.cls, m.method,
                                              [&m](const HostArgs& args) { return answer(m, args); });
}

// Runs as the call observer. Both lists grow under one lock, so a reader never finds a call in one
// and not yet in the other.
void record(const std::string& cls, const std::string& method, const HostArgs& args) {
  auto& st = state();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.pending.push_back({cls, method, args});
  st.all.push_back({cls, method, args});
}
}  // namespace

TestingHost& TestingHost::instance() {
  static TestingHost host;
  return host;
}

TestingHost::TestingHost() = default;

void TestingHost::install(const std::string& locale) {
  auto& jni = CKvlJniHelper::getInstance();
  // Handlers of an earlier host go first, so methods outside this table do not keep answering.
  jni.clear();
  resetAnswers();
  {
    auto& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.locale = PUB_NormalizeLocale(locale);
    st.pending.clear();
    st.all.clear();
    st.lastToast.clear();
  }
  for (const auto& m : kMethods) registerOne(m);
  desktop::registerCurlHttpTransport();
  jni.setCallObserver(record);
  installed_ = true;

  // Read last: resetAnswers above would wipe these answers, and "missing" needs the registration
  // in place to take it away. A later resetAnswers drops them, while another install reads them
  // again.
  if (const char* early = std::getenv("TESSERA_HOST_ANSWERS")) {
    std::string text = early;
    // Turning ';' into a line end lets getline split on both: "video 1;missing initGame" becomes
    // two answers. A value given this way therefore cannot contain ';'.
    for (char& c : text)
      if (c == ';') c = '\n';
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      line = trim(line);
      std::string error;
      // A bad line is logged and skipped, and the lines after it still apply.
      if (!line.empty() && !setAnswer(line, &error))
        TLOGW(kTag, "early host answer \"%s\" ignored: %s", line.c_str(), error.c_str());
    }
  }
}

// Leaves the answers and the recorded calls alone, so a test can still read them afterwards.
void TestingHost::uninstall() {
  auto& jni = CKvlJniHelper::getInstance();
  jni.setCallObserver(nullptr);
  jni.clear();
  installed_ = false;
}

// Restores the answers only; the locale, the recorded calls and the last toast stay.
void TestingHost::resetAnswers() {
  auto& st = state();
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    st.videoCode = 0;
    st.shareState = 1;
    st.commentVisit = 0;
    st.params.clear();
    st.overrides.clear();
    st.missing.clear();
  }
  // Emptying the set of missing names does not bring a handler back, so everything is registered
  // again. Before install this is skipped, which keeps a reset from replacing another host's
  // handlers.
  if (installed_) {
    for (const auto& m : kMethods) registerOne(m);
    desktop::registerCurlHttpTransport();
  }
}

// Splits the line at its first blank: "param interadtimes 3" gives the kind "param" and the value
// "interadtimes 3". The fixed kinds are tried first, and any other word must be a method name from
// the table. A refused line changes nothing.
bool TestingHost::setAnswer(const std::string& lineIn, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const std::string line = trim(lineIn);
  const auto space = line.find_first_of(" \t");
  // Without a blank, space is npos and the whole line becomes the kind.
  const std::string kind = line.substr(0, space);
  const std::string value = space == std::string::npos ? std::string() : trim(line.substr(space));
  if (kind.empty()) return fail("answer needs a kind and a value");
  auto& st = state();

  if (kind == "video" || kind == "share" || kind == "comment") {
    int code = 0;
    // The empty value is tested as well, so "video" alone is refused instead of counting as 0.
    if (PUB_atoi(value.c_str(), code) != 0 || value.empty()) return fail(kind + " needs a whole number");
    if (kind == "share" && (code < 0 || code > 3)) return fail("share state must be 0, 1, 2 or 3");
    if (kind == "comment" && (code < 0 || code > 1)) return fail("comment must be 0 or 1");
    // Locked only once the number has passed its checks. The nested choice selects the field
    // itself, so a single assignment serves all three kinds.
    std::lock_guard<std::mutex> lock(st.mutex);
    (kind == "video" ? st.videoCode : kind == "share" ? st.shareState : st.commentVisit) = code;
    return true;
  }
  if (kind == "missing" || kind == "present") {
    if (value.empty()) return fail(kind + " needs a method name");
    bool known = false;
    // Goes on after a match, so the name is switched in each class that lists it.
    for (const auto& m : kMethods) {
      if (value != m.method) continue;
      known = true;
      if (kind == "missing")
        CKvlJniHelper::getInstance().unregisterMethod(m.cls, m.method);
      else
        registerOne(m);
    }
    // The transport's methods are not in kMethods; they have their own list and their own way of
    // being registered again.
    const auto& http = desktop::curlHttpMethods();
    if (std::find(http.begin(), http.end(), value) != http.end()) {
      known = true;
      if (kind == "missing")
        CKvlJniHelper::getInstance().unregisterMethod(kHttpConnection, value);
      else
        desktop::registerCurlHttpMethod(value);
    }
    // Taken after the registry calls, so the mutex is never held inside CKvlJniHelper. Overrides
    // are not touched: a method made present again still gives its scripted answer.
    std::lock_guard<std::mutex> lock(st.mutex);
    if (kind == "missing")
      st.missing.insert(value);
    else
      st.missing.erase(value);
    // A method this host never serves is unreachable already; still accepted, so a script can
    // state its assumptions.
    (void)known;
    return true;
  }
  if (kind == "param") {
    // Only the first blank splits, so the text may contain blanks but the key may not.
    const auto sp = value.find_first_of(" \t");
    if (value.empty()) return fail("param needs a key");
    const std::string key = value.substr(0, sp);
    const std::string text = sp == std::string::npos ? std::string() : trim(value.substr(sp));
    std::lock_guard<std::mutex> lock(st.mutex);
    st.params[key] = text;
    return true;
  }
  const MethodInfo* m = findMethod(kind);
  if (!m) return fail("unknown answer kind or host method: " + kind);
  HostValue v;
  switch (m->kind) {
    case Kind::Void:
      return fail(kind + " answers nothing");
    case Kind::Int: {
      int i = 0;
      // "getShareMode 2" stores the int 2, while "getShareMode two" is refused and the earlier
      // answer stays.
      if (value.empty() || PUB_atoi(value.c_str(), i) != 0) return fail(kind + " answers a whole number");
      v = i;
      break;
    }
    case Kind::Bool: {
      bool b = false;
      if (!parseBool(value, b)) return fail(kind + " answers 0 or 1");
      v = b;
      break;
    }
    case Kind::String:
      // An empty value is accepted here, so a method name alone scripts the answer "".
      v = value;
      break;
  }
  std::lock_guard<std::mutex> lock(st.mutex);
  // Replaces an earlier answer for the method; resetAnswers is the way back to the default.
  st.overrides[kind] = v;
  return true;
}

std::vector<RecordedHostCall> TestingHost::takeCalls() {
  auto& st = state();
  std::lock_guard<std::mutex> lock(st.mutex);
  std::vector<RecordedHostCall> out;
  // The swap empties the list under the lock, so a call recorded meanwhile lands in this batch or
  // the next, never in both or neither.
  out.swap(st.pending);
  return out;
}

std::vector<RecordedHostCall> TestingHost::allCalls() const {
  auto& st = state();
  std::lock_guard<std::mutex> lock(st.mutex);
  // A copy, so the caller can walk it while further calls are recorded.
  return st.all;
}

std::string TestingHost::lastToast() const {
  auto& st = state();
  std::lock_guard<std::mutex> lock(st.mutex);
  return st.lastToast;
}

std::string TestingHost::callsToJson(const std::vector<RecordedHostCall>& calls) {
  std::string out = "[";
  for (size_t i = 0; i < calls.size(); ++i) {
    // The comma goes before each entry but the first, and no calls at all give "[]".
    if (i) out += ',';
    out += "{\"class\":" + jsonQuote(calls[i].cls) + ",\"method\":" + jsonQuote(calls[i].method) +
           ",\"args\":" + hostArgsToJson(calls[i].args) + "}";
  }
  return out + "]";
}

void TestingHost::registerDriverCommands() {
  // Capturing this is sound because the only instance is the static one, which outlives the
  // commands' use. Each `host` command drains the list, so a second one shows only newer calls.
  stage::Driver::addCommand("host", [this](const std::vector<std::string>&, const std::string&) {
    return stage::DriverReply::success("{\"calls\":" + callsToJson(takeCalls()) + "}");
  });
  stage::Driver::addCommand("answer", [this](const std::vector<std::string>&, const std::string& rest) {
    std::string error;
    if (!setAnswer(rest, &error)) return stage::DriverReply::failure(error);
    return stage::DriverReply::success();
  });
}

void installTestingHost(const std::string& locale) {
  TestingHost::instance().install(locale);
  TestingHost::instance().registerDriverCommands();
}

}  // namespace platform
