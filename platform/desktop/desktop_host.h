#pragma once
// The desktop host: what a phone's host application does for the app, done on a Linux desktop.
//   toasts         a rounded dark box with the text near the bottom, over whatever scene runs,
//                  fading out after about two seconds
//   ads            banner and interstitial do nothing; banner offsets are 0
//   reward video   a short modal overlay with a countdown and a close button: watched (0) when
//                  the countdown ends, not watched (1) when closed early
//   sharing        the text goes to the clipboard and the share is reported successful
//   pages          store, feedback and web pages open in the browser (http and https only)
//   exit           a small confirm overlay; yes ends the app
//   analytics      events go to the log at debug level
//   device id      a random id made once and kept in the writable directory
//   app facts      package name, version, channel and version type from the settings
//   HTTP           libcurl with the app's time-outs (platform/desktop/curl_http_transport.h)
// All of it runs on the main thread, except HTTP requests, which run on the caller's thread.
#include <string>

namespace platform {

struct DesktopHostOptions {
  // The locale the host reports ("zh_CN"); "en_US" when empty.
  std::string locale;
  // Headless runs draw the overlays too (they show in the driver's tree and shots), but never
  // start a browser or touch a clipboard.
  bool headless = false;
};

// Registers the desktop host's operations (replacing any other host's).
void installDesktopHost(const DesktopHostOptions& options);

// The toast of a share that went to the clipboard, in the locale's language.
std::string clipboardShareToast(const std::string& locale);

// Seconds a reward video lasts, and how long a toast stays.
inline constexpr float kDesktopVideoSeconds = 5.f;
inline constexpr float kDesktopToastSeconds = 2.f;

// Names of the overlay nodes (on the director's overlay), for tests and the driver.
inline constexpr const char* kToastNodeName = "HostToast";
inline constexpr const char* kToastTextName = "HostToastText";
inline constexpr const char* kVideoOverlayName = "HostVideo";
inline constexpr const char* kExitOverlayName = "HostExitConfirm";

}  // namespace platform
