#include <cctype>
#include <mutex>
#include <utility>

#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "platform/settings.h"
#include "platform/zorvane_common.h"
#include "stage/data/file_utils.h"
#include "util/log.h"
#include "util/pub_string.h"

namespace zorvane::common {

using namespace platform::host;

namespace {
constexpr const char* kTag = "share";
// The share kit's platform for a direct share when links are not wanted.
constexpr int kShareKitDirectPlatform = 22;
constexpr size_t kShareKitTitleMax = 30;
constexpr const char* kNoShareUrl = "NO_SHAREURL";
constexpr const char* kDownloadWord = "下载地址";

std::mutex& shareMutex() {
  static std::mutex m;
  return m;
}

// There is one slot, so a second share started before the first is answered replaces its callback,
// and the first one is then not called. Hold shareMutex while using the reference.
ShareCallback& pendingShare() {
  static ShareCallback cb;
  return cb;
}

ShareConfigSource& configSource() {
  static ShareConfigSource source;
  return source;
}

std::string configText(bool link) {
  ShareConfigSource source;
  {
    std::lock_guard<std::mutex> lock(shareMutex());
    // Copied under the lock and called after it is released: the mutex is not recursive, so a
    // source that called setShareConfigSource would otherwise deadlock.
    source = configSource();
  }
  return source ? source(link, 1) : std::string();
}

// The picture a share carries: the app's own picture in its files directory.
std::string sharePicture() { return stage::FileUtils::instance().writableDir() + "app_show.png"; }

// Without the word, find gives npos and substr returns the whole text.
std::string cutBefore(const std::string& text, const std::string& word) { return text.substr(0, text.find(word)); }

// Only web addresses travel in a share: a link of another scheme (javascript:, file:, an app's
// own), or one with control characters, from the server or from a text is dropped.
bool isWebLink(const std::string& link) {
  auto startsNoCase = [&](const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
      if (i >= link.size() || std::tolower(static_cast<unsigned char>(link[i])) != prefix[i]) return false;
    return true;
  };
  const size_t scheme = startsNoCase("https://") ? 8 : startsNoCase("http://") ? 7 : 0;
  if (scheme == 0 || link.size() <= scheme) return false;
  for (const unsigned char c : link)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

std::string webLinkOnly(const std::string& link) {
  if (link.empty() || isWebLink(link)) return link;
  TLOGW(kTag, "a share link that is no web address was left out");
  return "";
}

void keepPending(ShareCallback callback) {
  std::lock_guard<std::mutex> lock(shareMutex());
  pendingShare() = std::move(callback);
}
}  // namespace

void setShareConfigSource(ShareConfigSource source) {
  std::lock_guard<std::mutex> lock(shareMutex());
  configSource() = std::move(source);
}

std::string hostShareUrl() {
  std::string url = getOnlineConfigParams("ShareUrl");
  return url.empty() ? platform::settings().shareUrl : url;
}

ShareMessage composeShareMessage(const std::string& callerText, const std::string& configText,
                                 const std::string& configLink, const std::string& hostLink, bool noShareUrl) {
  ShareMessage m;
  m.text = configText.empty() ? callerText : configText;
  m.link = webLinkOnly(configLink);
  if (m.link.empty()) m.link = webLinkOnly(hostLink);
  const size_t http = m.text.find("http");
  if (http != std::string::npos && m.link.empty()) m.link = webLinkOnly(m.text.substr(http));
  m.text = cutBefore(cutBefore(m.text, "http"), kDownloadWord);
  // "Play with me: http://…" leaves a blank at the cut; the message puts its own.
  while (!m.text.empty() && (m.text.back() == ' ' || m.text.back() == '\t')) m.text.pop_back();
  if (noShareUrl) m.link.clear();
  m.message = m.link.empty() ? m.text : m.text + " " + m.link;
  return m;
}

int getShareMode() {
  return CKvlJniHelper::getInstance().callStaticIntMethod(kGameActHelper, method::kGetShareMode);
}

void shareApp(const std::string& title, const std::string& text, ShareCallback callback,
              stage::Vec2 position) {
  shareApp(title, text, sharePicture(), std::move(callback), position);
}

void shareApp(const std::string& title, const std::string& text, const std::string& imagePath,
              ShareCallback callback, stage::Vec2 position) {
  (void)position;  // a share menu on a tablet would point there; no host of ours draws one
  auto& jni = CKvlJniHelper::getInstance();
  const int mode = getShareMode();
  const bool noShareUrl = getAppVerType().find(kNoShareUrl) != std::string::npos;
  bool reached = false;
  if (mode == 1 || mode == 2) {
    const ShareMessage m = composeShareMessage(text, configText(false), configText(true), hostShareUrl(), noShareUrl);
    keepPending(std::move(callback));
    reached = mode == 1 ? jni.callStaticVoidMethod(kGameActHelper, method::kShareApp, {title, m.message, imagePath})
                        : jni.callStaticVoidMethod(kGameActHelper, method::kShareAppBySys, {m.text, m.text, m.link});
  } else {
    // The share kit: the link comes from the host, else from the text itself.
    std::string link = webLinkOnly(hostShareUrl());
    if (link.empty() && text.find("http") != std::string::npos) link = webLinkOnly(text.substr(text.find("http")));
    if (link.empty()) {
      showToast("分享内容中没有包含分享链接，请修改");
      TLOGW(kTag, "！！！警告！！！分享内容中没有包含分享链接，请修改！！！");
      if (callback) callback(0, 2);
      return;
    }
    std::string shareTitle = text;
    if (shareTitle.size() > kShareKitTitleMax && shareTitle.find("http") != std::string::npos) {
      // Whichever comes first: the link, or 30 characters (never half a character).
      const size_t cut = std::min(shareTitle.find("http"),
                                  size_t(PUB_getUTF8Length(shareTitle, int(kShareKitTitleMax))));
      shareTitle = shareTitle.substr(0, cut);
    }
    keepPending(std::move(callback));
    reached = noShareUrl
        ? jni.callStaticVoidMethod(kShareKit, method::kShareToPlatform, {kShareKitDirectPlatform, shareTitle, text, imagePath})
        : jni.callStaticVoidMethod(kShareKit, method::kShowShareMenu, {shareTitle, text, link, imagePath, std::string("0")});
  }
  if (!reached) {
    TLOGW(kTag, "the host offers no share route (mode %d)", mode);
    afterShare(0, 2);
  }
}

void afterShare(int platform, int state) {
  ShareCallback cb;
  {
    std::lock_guard<std::mutex> lock(shareMutex());
    cb = std::move(pendingShare());
    // A moved-from std::function has an unspecified value; setting it to null is what makes
    // hasPendingShare and the check for a second answer reliable.
    pendingShare() = nullptr;
  }
  if (!cb) {
    TLOGD(kTag, "share answer %d without a share waiting; ignored", state);
    return;
  }
  // Runs with the lock released and the slot empty, so the callback may start another share.
  cb(platform, state);
}

bool hasPendingShare() {
  std::lock_guard<std::mutex> lock(shareMutex());
  return static_cast<bool>(pendingShare());
}

}  // namespace zorvane::common
