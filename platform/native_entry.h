#pragma once
// The calls the host makes into the app. They are plain functions: a host calls them on the main
// thread (a host that learns something on another thread posts the call to the main thread
// first).
#include <functional>

namespace platform {

// Changes the gold balance by delta; a spend above the balance is refused (false).
bool nativeChangeUserGold(int delta);
// The gold balance (the true one, also while the profile stores gold scrambled).
int nativeGetTotalUserGold();
// A share succeeded: the waiting share callback hears success.
void nativeAfterShareApp(int platform);
// The share ended otherwise: state 2 failed, 3 cancelled (1 is the same as nativeAfterShareApp).
void nativeShareResult(int platform, int state);
// The player went to rate the app.
void nativeAfterComment();
// The waiting reward-video callback gets code (0 watched to the end).
void nativeAfterVideo(int code);
// 0 hides the video buttons, 1 dims them, 2 makes them active and pulsing.
void nativeSetVideoButtonStatus(int status);
// A back-key release for the running scene.
void nativeBackKeyBoard();

// The gold entry points work on the profile, which lives above this layer: the profile installs
// the two functions at start-up. Until then they work on the stored key "User_Gold" directly,
// with the same rule (a spend above the balance is refused).
struct GoldBridge {
  std::function<bool(int delta)> change;
  std::function<int()> total;
};
void setGoldBridge(GoldBridge bridge);

}  // namespace platform
