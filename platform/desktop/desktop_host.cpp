#include "platform/desktop/desktop_host.h"

#include <SDL.h>

#include "platform/desktop/browser.h"
#include "platform/desktop/curl_http_transport.h"
#include "platform/desktop/device_id.h"
#include "platform/desktop/exit_confirm_overlay.h"
#include "platform/desktop/overlay_shapes.h"
#include "platform/desktop/toast_overlay.h"
#include "platform/desktop/video_overlay.h"
#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "platform/native_entry.h"
#include "platform/settings.h"
#include "stage/director.h"
#include "util/log.h"
#include "util/locale_name.h"

namespace platform {

using namespace host;

namespace {
constexpr const char* kTag = "desktop-host";

// Written by installDesktopHost and read by the operations when they run, not when they are
// registered.
DesktopHostOptions g_options;

// A missing argument reads as an empty string, so an operation can ask for an optional trailing
// argument without checking the count first.
std::string arg(const HostArgs& args, size_t i) { return i < args.size() ? hostValueToString(args[i]) : std::string(); }

std::string describeArgs(const HostArgs& args) {
  std::string out;
  for (const auto& a : args) {
    if (!out.empty()) out += ", ";
    out += describeHostValue(a);
  }
  return out;
}

using Op = HostOperation;

void reg(const char* cls, const char* method, Op op) { CKvlJniHelper::getInstance().registerMethod(cls, method, std::move(op)); }

// The lambda keeps the pointer, not a copy of the text, so pass a literal or something else that
// outlives the registration.
Op nothing(const char* what) {
  return [what](const HostArgs&) {
    TLOGD(kTag, "%s: nothing to do on the desktop", what);
    return HostValue{};
  };
}
Op answerBool(bool v) {
  return [v](const HostArgs&) { return HostValue{v}; };
}

// The share goes to the clipboard; the player pastes it wherever they like, so it counts as done.
HostValue share(const std::string& text) {
  if (!g_options.headless && SDL_SetClipboardText(text.c_str()) != 0)
    TLOGW(kTag, "the clipboard refused the share text: %s", SDL_GetError());
  desktop::showToast(clipboardShareToast(g_options.locale));
  stage::Director::instance().runOnMainThread([] { nativeAfterShareApp(0); });
  return HostValue{};
}

// Drops the browser's answer; an operation that depends on the page having opened calls
// openInBrowser itself, as the rating page does.
void openPage(const std::string& url) { desktop::openInBrowser(url, g_options.headless); }

void registerAll() {
  // The desktop has nothing to prepare for the app's start.
  reg(kMainActivity, method::kInitGame, [](const HostArgs&) { return HostValue{}; });
  reg(kMainActivity, method::kShowHint, [](const HostArgs& a) {
    desktop::showToast(arg(a, 0));
    return HostValue{};
  });
  reg(kMainActivity, method::kShowExitGame, [](const HostArgs&) {
    desktop::showExitConfirm(g_options.locale);
    return HostValue{};
  });
  reg(kMainActivity, method::kShowFeedback, [](const HostArgs&) {
    openPage(settings().feedbackLink);
    return HostValue{};
  });
  // The store's rating page: opening it counts as the player's visit.
  reg(kMainActivity, method::kShowCommentForResult, [](const HostArgs&) {
    if (desktop::openInBrowser(settings().storeLink, g_options.headless))
      stage::Director::instance().runOnMainThread([] { nativeAfterComment(); });
    return HostValue{};
  });

  reg(kBaseActivityHelper, method::kOnEvent, [](const HostArgs& a) {
    TLOGD("analytics", "event %s", describeArgs(a).c_str());
    return HostValue{};
  });
  reg(kBaseActivityHelper, method::kOnEventDuration, [](const HostArgs& a) {
    TLOGD("analytics", "duration %s", describeArgs(a).c_str());
    return HostValue{};
  });
  reg(kBaseActivityHelper, method::kGetOnlineConfigParams, [](const HostArgs& a) {
    const auto& params = settings().hostParams;
    auto it = params.find(arg(a, 0));
    return HostValue{it == params.end() ? std::string() : it->second};
  });
  reg(kBaseActivityHelper, method::kGotoUrl, [](const HostArgs& a) {
    openPage(arg(a, 0));
    return HostValue{};
  });

  reg(kUserApp, method::kGetAppPkgName, [](const HostArgs&) { return HostValue{settings().packageName}; });
  reg(kUserApp, method::kGetVersionName, [](const HostArgs&) { return HostValue{settings().versionName}; });
  reg(kUserApp, method::kGetAppChannel, [](const HostArgs&) { return HostValue{settings().channel}; });
  reg(kUserApp, method::kGetAppVerType, [](const HostArgs&) { return HostValue{settings().versionType}; });
  reg(kUserApp, method::kGetDeviceId, [](const HostArgs&) { return HostValue{desktop::deviceId()}; });
  reg(kUserApp, method::kGetLocale, [](const HostArgs&) { return HostValue{g_options.locale}; });

  reg(kAdsManager, method::kShowBanner, nothing("banner"));
  reg(kAdsManager, method::kHideBanner, nothing("banner"));
  reg(kAdsManager, method::kShowInterstitial, nothing("interstitial"));
  reg(kAdsManager, method::kShowVideo, [](const HostArgs& a) {
    desktop::showRewardVideo(a.empty() ? 0 : hostValueToInt(a[0]), g_options.locale);
    return HostValue{};
  });
  reg(kAdsManager, method::kIsVideoReady, answerBool(true));
  reg(kAdsManager, method::kIsShowVideo, answerBool(true));
  reg(kAdsManager, method::kGetBannerOffset, [](const HostArgs&) { return HostValue{0}; });

  reg(kGameActHelper, method::kGetShareMode, [](const HostArgs&) { return HostValue{1}; });
  reg(kGameActHelper, method::kShareApp, [](const HostArgs& a) { return share(arg(a, 1).empty() ? arg(a, 0) : arg(a, 1)); });
  reg(kGameActHelper, method::kShareAppBySys, [](const HostArgs& a) {
    std::string text = arg(a, 1);
    if (!arg(a, 2).empty()) text += " " + arg(a, 2);
    return share(text);
  });
  reg(kGameActHelper, method::kShareImageBySys, [](const HostArgs& a) { return share(arg(a, 0)); });
  reg(kGameActHelper, method::kIsShowShare, answerBool(true));
  reg(kGameActHelper, method::kIsShowFeedback, answerBool(true));
  reg(kGameActHelper, method::kOpenUrl, [](const HostArgs& a) {
    openPage(arg(a, 0));
    return HostValue{};
  });
  reg(kGameActHelper, method::kGotoAppStore, [](const HostArgs& a) {
    // Another app's page names it after the store link; without a name, this app's page.
    openPage(desktop::storePageUrl(settings().storeLink, arg(a, 0)));
    return HostValue{};
  });
  reg(kGameActHelper, method::kGetAppLocal, [](const HostArgs&) {
    return HostValue{g_options.locale.rfind("zh", 0) == 0 ? 1 : 0};
  });
}
}  // namespace

std::string clipboardShareToast(const std::string& locale) {
  return desktop::textForLocale(locale, "已复制到剪贴板", "クリップボードにコピーしました", "Copied to the clipboard");
}

void installDesktopHost(const DesktopHostOptions& options) {
  g_options = options;
  // Normalised once here, so the overlays, getLocale and getAppLocal all work from the same form.
  g_options.locale = PUB_NormalizeLocale(g_options.locale);
  auto& jni = CKvlJniHelper::getInstance();
  jni.setCallObserver(nullptr);
  // Cleared before registering, because registering alone replaces only matching names: an earlier
  // host's share kit operations, which this host doesn't register, would otherwise stay callable.
  // The transport is added after this for the same reason, or it would be wiped too.
  jni.clear();
  registerAll();
  desktop::registerCurlHttpTransport();
}

}  // namespace platform
