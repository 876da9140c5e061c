/*
 * Sets up the host operations for a web page by installing the desktop host and then registering
 * the page's own sharing and exit operations over it. The order matters: registerMethod replaces
 * by class and method name, so a desktop install done afterwards could take these entries back.
 */
#include "platform/web/web_host.h"

#include "platform/desktop/desktop_host.h"
#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "platform/web/web_share.h"
#include "util/locale_name.h"
#include "util/log.h"

namespace platform {

using namespace host;

namespace {
// An argument the app did not pass reads as empty text, so the handlers need no count check.
std::string arg(const HostArgs& args, size_t i) { return i < args.size() ? hostValueToString(args[i]) : std::string(); }
}  // namespace

void installWebHost(const std::string& locale) {
  DesktopHostOptions host;
  host.locale = PUB_NormalizeLocale(locale);
  installDesktopHost(host);
  auto& jni = CKvlJniHelper::getInstance();
  // Captured by value below, because the handlers outlive this call.
  const std::string shareLocale = host.locale;
  // The system share: text and link apart (shareAppBySys: title, text, link).
  jni.registerMethod(kGameActHelper, method::kGetShareMode, [](const HostArgs&) { return HostValue{2}; });
  jni.registerMethod(kGameActHelper, method::kShareAppBySys, [shareLocale](const HostArgs& a) {
    web::shareInBrowser(arg(a, 1), arg(a, 2), shareLocale);
    return HostValue{};
  });
  jni.registerMethod(kGameActHelper, method::kShareApp, [shareLocale](const HostArgs& a) {
    // The text is argument 1; when that is empty or absent, argument 0 is shared instead.
    web::shareInBrowser(arg(a, 1).empty() ? arg(a, 0) : arg(a, 1), "", shareLocale);
    return HostValue{};
  });
  jni.registerMethod(kGameActHelper, method::kShareImageBySys, [shareLocale](const HostArgs& a) {
    web::shareInBrowser(arg(a, 0), "", shareLocale);
    return HostValue{};
  });
  jni.registerMethod(kMainActivity, method::kShowExitGame, [](const HostArgs&) {
    TLOGD("web-host", "the back key on the start menu: a page does not end itself");
    return HostValue{};
  });
}

}  // namespace platform
