/*
 * Passes ad requests to the host and holds the state between them: a count of interstitial
 * requests and the one video callback still waiting. playVideo stores the callback, and afterVideo
 * hands it the result and empties the slot. Both are plain globals without a lock, so calls must
 * stay on one thread.
 */
#include "platform/zorvane_ad.h"

#include <utility>

#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "platform/zorvane_common.h"
#include "util/log.h"
#include "util/pub_string.h"

using namespace platform::host;

namespace {
constexpr const char* kTag = "ads";
constexpr int kCountLimit = 9999;

int g_interstitialCount = 0;
ZorvaneAd::VideoCallback g_pendingVideo;

CKvlJniHelper& jni() { return CKvlJniHelper::getInstance(); }

// "interadtimes" when the host gives a whole number of at least 1.
int interstitialEvery(int n) {
  const std::string text = zorvane::common::getOnlineConfigParams("interadtimes");
  int k = 0;
  if (!text.empty() && PUB_atoi(text.c_str(), k) == 0 && k >= 1) return k;
  return n;
}
}  // namespace

void ZorvaneAd::showBanner(int position) { jni().callStaticVoidMethod(kAdsManager, method::kShowBanner, {position}); }

void ZorvaneAd::hideBanner() { jni().callStaticVoidMethod(kAdsManager, method::kHideBanner); }

bool ZorvaneAd::showInterstitial(int n) {
  const int every = interstitialEvery(n);
  ++g_interstitialCount;
  // The count never exceeds 9999, so a larger interval is never reached.
  if (g_interstitialCount > kCountLimit) g_interstitialCount = 1;
  // With every at 3, two requests return false and the third shows. The interval is read on each
  // request, so dropping it from 5 to 2 while the count is 3 shows on the next one.
  if (g_interstitialCount < every) return false;
  g_interstitialCount = 0;
  jni().callStaticVoidMethod(kAdsManager, method::kShowInterstitial);
  return true;
}

int ZorvaneAd::interstitialCount() { return g_interstitialCount; }
void ZorvaneAd::resetInterstitialCount() { g_interstitialCount = 0; }

void ZorvaneAd::playVideo(int flag, VideoCallback callback) {
  // Stored before the host is asked, because the failure path below already takes it from here.
  g_pendingVideo = std::move(callback);
  if (!jni().callStaticVoidMethod(kAdsManager, method::kShowVideo, {flag})) {
    // No video can come; the waiting screen hears "not watched" rather than waiting for ever.
    afterVideo(-1);
  }
}

void ZorvaneAd::afterVideo(int code) {
  // Taken out first: the callback may start the next video.
  VideoCallback cb = std::move(g_pendingVideo);
  // A moved-from std::function has no specified content, so it is emptied explicitly;
  // hasPendingVideo depends on that.
  g_pendingVideo = nullptr;
  if (!cb) {
    TLOGD(kTag, "video answer %d without a video waiting; ignored", code);
    return;
  }
  cb(code);
}

bool ZorvaneAd::hasPendingVideo() { return static_cast<bool>(g_pendingVideo); }

bool ZorvaneAd::isVideoReady() { return jni().callStaticBoolMethod(kAdsManager, method::kIsVideoReady); }

bool ZorvaneAd::isShowVideo() { return jni().callStaticBoolMethod(kAdsManager, method::kIsShowVideo); }

int ZorvaneAd::getAdBannerOffset(const std::string& key) {
  return jni().callStaticIntMethod(kAdsManager, method::kGetBannerOffset, {key});
}
