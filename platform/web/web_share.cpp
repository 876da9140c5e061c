#include "platform/web/web_share.h"

#include <emscripten.h>

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/overlay_shapes.h"
#include "platform/desktop/toast_overlay.h"
#include "platform/native_entry.h"
#include "stage/director.h"
#include "util/log.h"

// platform/web/web_share_library.js
extern "C" void tessera_web_share(const char* text, const char* link);

namespace platform::web {

namespace {
constexpr const char* kTag = "web-share";
// How a share ended, as the page reports it (web_share_library.js).
enum ShareEnd { kShared = 0, kCopied = 1, kNeither = 2 };
std::string g_locale;

void shareEnded(int how) {
  switch (how) {
    case kShared:
      nativeAfterShareApp(0);
      break;
    case kCopied:
      desktop::showToast(clipboardShareToast(g_locale));
      nativeAfterShareApp(0);
      break;
    default:
      TLOGW(kTag, "neither the browser's share nor the clipboard took the share");
      desktop::showToast(desktop::textForLocale(g_locale, "分享失败", "共有できませんでした", "Could not share"));
      nativeShareResult(0, 2);
      break;
  }
}
}  // namespace

void shareInBrowser(const std::string& text, const std::string& link, const std::string& locale) {
  g_locale = locale;
  tessera_web_share(text.c_str(), link.c_str());
}

}  // namespace platform::web

// The page's answer: it comes from a promise of the browser, between frames; the app hears it in
// its next frame, as from any host.
extern "C" EMSCRIPTEN_KEEPALIVE void tessera_web_share_ended(int how) {
  stage::Director::instance().runOnMainThread([how] { platform::web::shareEnded(how); });
}
