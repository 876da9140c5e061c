#pragma once
// Names of the host's classes and of the methods the app calls on them. Every host (the desktop
// one, the testing one, a phone host) registers its operations under these names; code that asks
// the host uses the same constants, so a typo cannot split the two sides.

namespace platform::host {

// Analytics, online configuration parameters, web pages.
inline constexpr const char* kBaseActivityHelper = "com/zorvane/common/BaseActivityHelper";
// Facts about the installed app and the device.
inline constexpr const char* kUserApp = "com/zorvane/common/UserApp";
// Banner, interstitial and reward-video ads.
inline constexpr const char* kAdsManager = "com/zorvane/ad/AdsManager";
// Sharing, feedback and store pages.
inline constexpr const char* kGameActHelper = "com/zorvane/game/GameActHelper";
// The host's main activity: start, toasts, rating page, feedback, exit dialog.
inline constexpr const char* kMainActivity = "com/zorvane/game/GameActivity";
// The host's HTTP transport.
inline constexpr const char* kHttpConnection = "com/zorvane/common/net/KVLHttpURLConnection";
// The share kit: the host's share menu across platforms, for hosts without a share mode.
inline constexpr const char* kShareKit = "com/zorvane/share/ShareKit";
// The class whose native methods the host calls into the app (see native_entry.h).
inline constexpr const char* kUserGameHelper = "com/zorvane/game/UserGameHelper";

namespace method {
// kBaseActivityHelper
inline constexpr const char* kOnEvent = "onEvent";                  // (id[, label[, int]])
inline constexpr const char* kOnEventDuration = "onEventDuration";  // (id[, label], ms)
inline constexpr const char* kGetOnlineConfigParams = "getOnlineConfigParams";  // (key) -> string
inline constexpr const char* kGotoUrl = "gotoUrl";                  // (url)
// kUserApp, all answering strings
inline constexpr const char* kGetAppPkgName = "getAppPkgName";
inline constexpr const char* kGetVersionName = "getVersionName";
inline constexpr const char* kGetAppChannel = "getAppChannelStatic";
inline constexpr const char* kGetAppVerType = "getAppVerType";
inline constexpr const char* kGetDeviceId = "getDeviceId";
// The host's full locale string, language, underscore, region ("zh_CN", "ja_JP").
inline constexpr const char* kGetLocale = "getLocaleStatic";
// kAdsManager
inline constexpr const char* kShowBanner = "showBannerStatic";            // (int position)
inline constexpr const char* kHideBanner = "hideBannerStatic";
inline constexpr const char* kShowInterstitial = "showInterstitialStatic";
inline constexpr const char* kShowVideo = "showVideoStatic";              // (int flag)
inline constexpr const char* kIsVideoReady = "isVideoReadyStatic";        // -> bool
inline constexpr const char* kIsShowVideo = "isShowVideoStatic";          // -> bool
// How far a game must lift its bottom row above the banner (key) -> int design units.
inline constexpr const char* kGetBannerOffset = "getBannerOffsetStatic";
// kGameActHelper
inline constexpr const char* kGetShareMode = "getShareMode";      // -> int (1 app share, 2 system)
inline constexpr const char* kShareApp = "shareApp";              // (title, text, image)
inline constexpr const char* kShareAppBySys = "shareAppBySys";    // (title, text, link)
inline constexpr const char* kShareImageBySys = "shareImageBySys";  // (title, image)
inline constexpr const char* kIsShowShare = "isShowShare";        // -> bool
inline constexpr const char* kIsShowFeedback = "isShowFeedback";  // -> bool
inline constexpr const char* kOpenUrl = "openUrl";                // (url)
inline constexpr const char* kGotoAppStore = "gotoAppStore";
// Whether the end screens of the games follow the home-market flow (1) or not (0).
inline constexpr const char* kGetAppLocal = "getAppLocal";        // -> int
// kShareKit
inline constexpr const char* kShowShareMenu = "showShareMenu";      // (title, content, url, image, type)
inline constexpr const char* kShareToPlatform = "shareToPlatform";  // (platform, title, content, image)
// kMainActivity
inline constexpr const char* kInitGame = "initGame";
inline constexpr const char* kShowHint = "showHintStatic";        // (text): a toast
inline constexpr const char* kShowCommentForResult = "showCommentForResult";
inline constexpr const char* kShowFeedback = "showFeedback";      // (int)
inline constexpr const char* kShowExitGame = "showExitGameStatic";
// kHttpConnection: one connection object (an int handle, 0 or empty when none) per request,
// in the order the HTTP client uses them.
inline constexpr const char* kCreateHttpURLConnection = "createHttpURLConnection";  // (url) -> handle
inline constexpr const char* kSetReadAndConnectTimeout = "setReadAndConnectTimeout";  // (h, read ms, connect ms)
inline constexpr const char* kAddRequestHeader = "addRequestHeader";      // (h, name, value)
inline constexpr const char* kSetRequestMethod = "setRequestMethod";      // (h, "GET")
inline constexpr const char* kConnect = "connect";                        // (h) -> int, 0 connected
inline constexpr const char* kGetResponseCode = "getResponseCode";        // (h) -> int, -1 none
inline constexpr const char* kGetResponseHeaders = "getResponseHeaders";  // (h) -> string
inline constexpr const char* kGetResponseHeaderByKey = "getResponseHeaderByKey";  // (h, name) -> string
inline constexpr const char* kGetResponseHeaderByKeyInt = "getResponseHeaderByKeyInt";  // (h, name) -> int
inline constexpr const char* kGetResponseContent = "getResponseContent";  // (h) -> bytes as a string
inline constexpr const char* kGetResponseMessage = "getResponseMessage";  // (h) -> string
inline constexpr const char* kDisconnect = "disconnect";                  // (h)
// Lets go of the connection object; the bridge's own step after the last use of a handle.
inline constexpr const char* kReleaseHttpURLConnection = "releaseHttpURLConnection";  // (h)
}  // namespace method

}  // namespace platform::host
